#pragma once
// Identity LUTs, made on the GPU: the destinations of every LUT conversion. Grid point (r, g, b)
// of size n holds the colour (r, g, b) / (n - 1) with alpha 1. Each constructor makes the texture
// and runs its compute function over it once; with the wait flag clear the GPU may still be
// filling it when the constructor returns (later commands on the queue run after it).
//
// Sizes are CLut::min_size to CLut::max_size grid points, square sizes perfect squares; any
// other size throws std::invalid_argument before anything is made. Pipeline and texture failures
// propagate as std::runtime_error and texture::memory_exception.

#include <memory>
#include <optional>
#include <string>

#include "gpu/function.h"
#include "lut/clut.h"

namespace velumbra {

// What the three kinds share: a texture made once and filled by the kind's compute function.
class CLutIdentity : public Function, public CLut {
 public:
  // The texture's size, and the level a square identity's function takes at index 2.
  struct Shape {
    size_t width = 0, height = 0, depth = 0;
    std::optional<unsigned int> level;
  };

  const std::shared_ptr<TextureHolder>& get_texture() override { return texture_; }
  const std::shared_ptr<TextureHolder>& get_texture() const override { return texture_; }

 protected:
  CLutIdentity(CommandQueue command_queue, const std::string& kernel_name, const Shape& shape,
               bool wait_until_completed, const std::string& library_path);

 private:
  std::shared_ptr<TextureHolder> texture_;
};

// "kernel_make1DLut": a size x size x size texture, read as a 3D grid, so it reports the 3D kind.
class CLut1DIdentity final : public CLutIdentity {
 public:
  CLut1DIdentity(CommandQueue command_queue, size_t size, bool wait_until_completed, const std::string& library_path);
  size_t get_lut_size() const override { return size_; }
  Type get_lut_type() const override { return Type::lut_3d; }

 private:
  size_t size_;
};

// "kernel_make2DLut": a square LUT image of level sqrt(size), level^3 pixels a side.
class CLut2DIdentity final : public CLutIdentity {
 public:
  CLut2DIdentity(CommandQueue command_queue, size_t size, bool wait_until_completed, const std::string& library_path);
  size_t get_lut_size() const override { return size_; }
  Type get_lut_type() const override { return Type::square; }
  size_t get_level() const { return level_; }

 private:
  size_t size_;
  size_t level_;
};

// "kernel_make3DLut": a size x size x size texture.
class CLut3DIdentity final : public CLutIdentity {
 public:
  CLut3DIdentity(CommandQueue command_queue, unsigned int size, bool wait_until_completed,
                 const std::string& library_path);
  size_t get_lut_size() const override { return size_; }
  Type get_lut_type() const override { return Type::lut_3d; }

 private:
  unsigned int size_;
};

}  // namespace velumbra
