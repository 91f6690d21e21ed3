#pragma once
// Fixed-size vectors and matrices handed to the GPU passes, over Armadillo's fixed types.
// Element widths are fixed: 32-bit floats, ints and unsigned ints, one byte per bool element.

#include <armadillo>
#include <cstdint>

namespace velumbra::math {

template <typename T, arma::uword N>
using vec = typename arma::Col<T>::template fixed<N>;

using float2 = vec<float, 2>;
using float3 = vec<float, 3>;
using float4 = vec<float, 4>;
using int2 = vec<int32_t, 2>;
using int3 = vec<int32_t, 3>;
using int4 = vec<int32_t, 4>;
using uint2 = vec<uint32_t, 2>;
using uint3 = vec<uint32_t, 3>;
using uint4 = vec<uint32_t, 4>;
using bool2 = vec<uint8_t, 2>;
using bool3 = vec<uint8_t, 3>;
using bool4 = vec<uint8_t, 4>;

using float3x3 = arma::Mat<float>::fixed<3, 3>;
using float4x4 = arma::Mat<float>::fixed<4, 4>;

static_assert(sizeof(float) == 4 && sizeof(unsigned int) == 4);

}  // namespace velumbra::math
