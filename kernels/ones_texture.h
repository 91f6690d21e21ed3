#pragma once
// The 1 x 1 texture of ones that a kernel binds in place of an optional mask it was not given.

#include <memory>

#include "gpu/texture.h"

namespace velumbra {

// A new 1 x 1 RGBA float texture (2D, memory flags 1, no label) holding (1, 1, 1, 1).
// Throws texture::memory_exception.
std::shared_ptr<TextureHolder> make_ones_texture(CommandQueue command_queue);

}  // namespace velumbra
