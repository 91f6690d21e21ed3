/*
 * Builds the one-texel texture from a constant array of four floats, one per RGBA component.
 */
#include "kernels/ones_texture.h"

namespace velumbra {

std::shared_ptr<TextureHolder> make_ones_texture(CommandQueue command_queue) {
  TextureDesc desc = TextureDesc::rgba32float(1, 1, 1);
  desc.type = TextureType::texture2D;
  static constexpr float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  return desc.make(command_queue, ones);
}

}  // namespace velumbra
