#pragma once
// An optional mask as the kernels bind it: a present flag and a texture that is never empty, the
// shared 1 x 1 texture of ones standing in for a missing mask (OpenCL runs no kernel with an
// argument left unbound).

#include <memory>

#include "gpu/command_queue.h"
#include "gpu/texture.h"

namespace velumbra {

struct MaskBinding {
  MaskBinding() = default;
  MaskBinding(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& mask)
      : present(static_cast<bool>(mask)), texture(mask ? mask : texture::ones(command_queue)) {}

  bool present = false;
  std::shared_ptr<TextureHolder> texture;
};

}  // namespace velumbra
