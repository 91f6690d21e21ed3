#pragma once
// The colour LUT interface. Every LUT of the system is one RGBA 32-bit float texture on the GPU
// behind CLut, whatever made it: an identity, a reader or a conversion. A 3D LUT of size n is an
// n x n x n texture with grid point (r, g, b) at index r + n * (g + n * b); a square LUT of level L
// (size L * L) is one L^3 x L^3 image of L x L tiles, blue selecting the tile (row-major from the
// top left), red running along x and green along y inside it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gpu/texture.h"

namespace velumbra {

class CLut {
 public:
  enum class Type : int32_t {
    lut_1d = 0,  // the system's 1D LUTs have the 3D shape
    square = 1,
    lut_3d = 2,
    hald = 3,  // only ever a conversion source
  };

  // Grid points per axis of every LUT the system makes or reads: the .cube standard's range, so
  // a 4096-pixel square image (level 16) is the largest square.
  static constexpr size_t min_size = 2;
  static constexpr size_t max_size = 256;
  // Levels of the square LUTs in that range: 2 (4 points) to 16 (256 points).
  static constexpr size_t min_square_level = 2;
  static constexpr size_t max_square_level = 16;

  static constexpr bool valid_size(size_t size) { return size >= min_size && size <= max_size; }

  virtual ~CLut() = default;

  virtual const std::shared_ptr<TextureHolder>& get_texture() = 0;
  virtual const std::shared_ptr<TextureHolder>& get_texture() const = 0;
  // Grid points per axis.
  virtual size_t get_lut_size() const = 0;
  virtual Type get_lut_type() const = 0;
};

static_assert(CLut::max_square_level * CLut::max_square_level == CLut::max_size);

// `size` when it is from CLut::min_size to CLut::max_size; else throws std::invalid_argument
// naming `what` and the size. The identity LUTs divide by size - 1, so 0 and 1 never pass.
size_t checked_lut_size(size_t size, const char* what);

// The level of a square LUT of `size` grid points per axis (size = level * level); throws
// std::invalid_argument naming `what` when the size is out of range or not a perfect square.
unsigned int square_lut_level(size_t size, const char* what);

}  // namespace velumbra
