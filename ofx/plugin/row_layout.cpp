/*
 * Checks and measures host image rows by the pitch's magnitude, so both row directions are treated
 * alike.
 */
#include "ofx/plugin/row_layout.h"

#include <cstdlib>
#include <string>

namespace velumbra {

Error RowLayout::check() const {
  const size_t stride = static_cast<size_t>(std::llabs(pitch()));
  // A single row has no neighbour to overlap, so its pitch is not checked.
  if (height > 1 && stride < packed_row_bytes()) {
    return Error(CommonError::out_of_range, "Host image rows of " + std::to_string(stride) +
                                                " bytes are shorter than " + std::to_string(width) +
                                                " RGBA float pixels");
  }
  return {};
}

size_t RowLayout::span_bytes() const {
  // With zero rows, the unsigned height - 1 below would wrap.
  if (width == 0 || height == 0) return 0;
  // The last row counts without padding: width 2, height 3, pitch -40 gives 2 × 40 + 32 = 112.
  return (height - 1) * static_cast<size_t>(std::llabs(pitch())) + packed_row_bytes();
}

}  // namespace velumbra
