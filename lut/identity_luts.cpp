/*
 * Creates identity LUT textures and fills each with one compute pass. A derived constructor works
 * out a checked Shape and passes it with its function name to CLutIdentity, which makes the
 * texture and runs the function. The derived size members are set only after that, so the base
 * must take all it needs from the Shape.
 */
#include "lut/identity_luts.h"

#include "core/math.h"
#include "gpu/texture.h"

namespace velumbra {
namespace {

// Shapes are worked out (and sizes checked) before the base is built, so a bad size makes nothing.
CLutIdentity::Shape grid_shape(size_t size, const char* what) {
  checked_lut_size(size, what);
  return {size, size, size, std::nullopt};
}

CLutIdentity::Shape square_shape(size_t size) {
  // The level is the root of the size, which makes the image hold exactly size^3 pixels: size 64
  // gives level 8 and side 512, and 512 * 512 = 64^3 = 262144.
  const unsigned int level = square_lut_level(size, "CLut2DIdentity");
  const size_t side = size_t{level} * level * level;
  return {side, side, 1, level};
}

}  // namespace

CLutIdentity::CLutIdentity(CommandQueue command_queue, const std::string& kernel_name, const Shape& shape,
                           bool wait_until_completed, const std::string& library_path)
    : Function(command_queue, kernel_name, wait_until_completed, library_path),
      texture_(make_texture(shape.width, shape.height, shape.depth)) {
  // Index 2 is bound only for the square kind, the one shape with a level. The returned size is
  // the texture's own, so the pass covers every texel.
  execute([&](CommandEncoder& encoder) {
    encoder.set(texture_, 0);
    encoder.set(math::float2{1.0f, 0.0f}, 1);
    if (shape.level) encoder.set(*shape.level, 2);
    return CommandEncoder::Size{shape.width, shape.height, shape.depth};
  });
}

CLut1DIdentity::CLut1DIdentity(CommandQueue command_queue, size_t size, bool wait_until_completed,
                               const std::string& library_path)
    : CLutIdentity(command_queue, "kernel_make1DLut", grid_shape(size, "CLut1DIdentity"), wait_until_completed,
                   library_path),
      size_(size) {}

CLut2DIdentity::CLut2DIdentity(CommandQueue command_queue, size_t size, bool wait_until_completed,
                               const std::string& library_path)
    : CLutIdentity(command_queue, "kernel_make2DLut", square_shape(size), wait_until_completed, library_path),
      size_(size),
      level_(square_lut_level(size, "CLut2DIdentity")) {}

CLut3DIdentity::CLut3DIdentity(CommandQueue command_queue, unsigned int size, bool wait_until_completed,
                               const std::string& library_path)
    : CLutIdentity(command_queue, "kernel_make3DLut", grid_shape(size, "CLut3DIdentity"), wait_until_completed,
                   library_path),
      size_(size) {}

}  // namespace velumbra
