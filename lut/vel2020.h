#pragma once
// The compiled-in LUT pair of the ACEScct entry: a forward and an inverse 65 x 65 x 65 RGBA float
// LUT (grid point (r, g, b) at index r + 65 * (g + 65 * b), alpha 1). Each channel follows one
// grey curve through fixed grey points; the inverse is that curve's inverse, clipped to [0, 1].
//
// The grids are generated on first use (thread-safe) and kept for the process, so the LUT blocks
// handed out point at data that never moves or dies, as stream-space records require.

#include <cstddef>

#include "lut/stream_space.h"

namespace velumbra::ocio::VEL2020 {

inline constexpr size_t lut_size = 65;
inline constexpr size_t lut_channels = 4;

namespace forward::lut {
// enabled, 65 points per axis, 4 channels, the forward grid.
const _VLBR_StreamSpace_::LutParams& params();
}  // namespace forward::lut

namespace inverse::lut {
const _VLBR_StreamSpace_::LutParams& params();
}  // namespace inverse::lut

}  // namespace velumbra::ocio::VEL2020
