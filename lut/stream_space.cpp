/*
 * Fills the stream colour-space record, builds the identity LUT part that stands for having no
 * LUT, and packs a record into the byte image for the kernel. Packing copies flags, numbers and
 * matrix elements, but a LUT grid is described only by its switch, size and channel count.
 */
#include "lut/stream_space.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace velumbra {

_VLBR_StreamSpace_::_VLBR_StreamSpace_() {
  // The other fields have initialisers or start empty; the matrices are cleared here, to zero and
  // not to identity.
  first_matrix.zeros();
  second_matrix.zeros();
}

void _VLBR_StreamSpace_::set_lut_part(const LutPart& part) {
  lut_is_identity = part.lut_is_identity;
  forward_lut = part.forward_lut;
  inverse_lut = part.inverse_lut;
}

namespace {

constexpr uint32_t kIdentityGridSize = 4;

void pack_matrix(const math::float4x4& matrix, VLBR_StreamSpaceMatrix& out) {
  out.rows = 4;
  out.columns = 4;
  out.count = 16;
  out.state[0] = 0;
  out.state[1] = 3;
  out.host_address = 0;
  // Armadillo stores column-major, the order the kernel reads.
  std::copy_n(matrix.memptr(), 16, out.elements);
}

void pack_curve(const _VLBR_StreamSpace_::CurveParams& curve, VLBR_StreamSpaceCurve& out) {
  out.enabled = curve.enabled;
  std::copy(curve.values.begin(), curve.values.end(), out.values);
}

void pack_lut(const _VLBR_StreamSpace_::LutParams& lut, VLBR_StreamSpaceLut& out) {
  out.enabled = lut.enabled;
  out.size = lut.size;
  out.channels = lut.channels;
  out.data = 0;
}

}  // namespace

std::vector<float> identity_lut_grid(size_t n) {
  const float step = 1.0f / static_cast<float>(n - 1);
  std::vector<float> grid;
  grid.reserve(n * n * n * 4);
  // Red runs innermost to give the index order r + n * (g + n * b): for n = 4, point (1, 2, 3) is
  // number 57, starts at float 228 and holds 1/3, 2/3, 1, 1.
  for (size_t b = 0; b < n; ++b)
    for (size_t g = 0; g < n; ++g)
      for (size_t r = 0; r < n; ++r) grid.insert(grid.end(), {r * step, g * step, b * step, 1.0f});
  return grid;
}

const _VLBR_StreamSpace_::LutPart& stream_space_transform_lut_identity() {
  // Static because the part below keeps a raw pointer into this vector, and built first because
  // the lambda reads that pointer.
  static const std::vector<float> grid = identity_lut_grid(kIdentityGridSize);
  static const _VLBR_StreamSpace_::LutPart part = [] {
    const _VLBR_StreamSpace_::LutParams block{true, kIdentityGridSize, 0, grid.data()};
    return _VLBR_StreamSpace_::LutPart{true, block, block};
  }();
  return part;
}

VLBR_StreamSpace pack_stream_space(const _VLBR_StreamSpace_& space) {
  VLBR_StreamSpace image;
  // Clearing the whole image first gives the padding, id and name their zero bytes, since nothing
  // below writes them.
  std::memset(&image, 0, sizeof image);
  image.type = space.type;
  image.space_flag = space.space_flag;
  image.function_is_identity = space.function_is_identity;
  pack_matrix(space.first_matrix, image.first_matrix);
  pack_matrix(space.second_matrix, image.second_matrix);
  pack_curve(space.gamma, image.gamma);
  pack_curve(space.curve_parameters, image.curve_parameters);
  std::copy(space.extra_parameters.begin(), space.extra_parameters.end(), image.extra_parameters);
  image.lut_is_identity = space.lut_is_identity;
  pack_lut(space.forward_lut, image.forward_lut);
  pack_lut(space.inverse_lut, image.inverse_lut);
  return image;
}

}  // namespace velumbra
