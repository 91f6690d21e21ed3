#include "lut/clut.h"

#include <cmath>
#include <stdexcept>

#include "core/error.h"

namespace velumbra {

size_t checked_lut_size(size_t size, const char* what) {
  if (!CLut::valid_size(size))
    throw std::invalid_argument(message_string("%s: LUT size %zu is outside %zu to %zu grid points", what, size,
                                               CLut::min_size, CLut::max_size));
  return size;
}

unsigned int square_lut_level(size_t size, const char* what) {
  checked_lut_size(size, what);
  const auto level = static_cast<unsigned int>(std::lround(std::sqrt(static_cast<double>(size))));
  if (size_t{level} * level != size)
    throw std::invalid_argument(
        message_string("%s: square LUT size %zu is not a perfect square (a level of %u holds %u grid points)", what,
                       size, level, level * level));
  return level;
}

}  // namespace velumbra
