/*
 * Runs kernel_blend on a source and a destination texture, with an optional overlay and mask. The
 * shorter constructors delegate to the full one with null textures, so source and destination must
 * be set before process(), which throws std::runtime_error while either is missing. setup() binds
 * the blend's own arguments and then leaves the rest to Kernel::setup().
 */
#include "kernels/blend_kernel.h"

#include <stdexcept>


namespace velumbra {

BlendKernel::BlendKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                         const std::shared_ptr<TextureHolder>& destination,
                         const std::shared_ptr<TextureHolder>& overlay, const std::shared_ptr<TextureHolder>& mask,
                         float opacity, Mode mode, ResampleKernel::Mode interpolation, bool wait_until_completed,
                         const std::string& library_path)
    : Kernel(command_queue, "kernel_blend", source, destination, wait_until_completed, library_path),
      overlay_(overlay),
      opacity_(opacity),
      mode_(mode),
      interpolation_(interpolation) {
  set_mask(mask);
}

BlendKernel::BlendKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& overlay,
                         const std::shared_ptr<TextureHolder>& mask, float opacity, Mode mode,
                         ResampleKernel::Mode interpolation, bool wait_until_completed,
                         const std::string& library_path)
    : BlendKernel(command_queue, nullptr, nullptr, overlay, mask, opacity, mode, interpolation,
                  wait_until_completed, library_path) {}

BlendKernel::BlendKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& overlay, float opacity,
                         Mode mode, ResampleKernel::Mode interpolation, bool wait_until_completed,
                         const std::string& library_path)
    : BlendKernel(command_queue, nullptr, nullptr, overlay, nullptr, opacity, mode, interpolation,
                  wait_until_completed, library_path) {}

// With no overlay, setup() passes opacity 0 in place of the value given here, so the source comes
// through unchanged.
BlendKernel::BlendKernel(CommandQueue command_queue, float opacity, Mode mode, ResampleKernel::Mode interpolation,
                         bool wait_until_completed, const std::string& library_path)
    : BlendKernel(command_queue, nullptr, nullptr, nullptr, nullptr, opacity, mode, interpolation,
                  wait_until_completed, library_path) {}

void BlendKernel::set_mask(const std::shared_ptr<TextureHolder>& mask) {
  // Replaces the mask's texture and its present flag together, so setup() cannot pair a new mask
  // with an old flag.
  mask_ = MaskBinding(get_command_queue(), mask);
}

void BlendKernel::process() {
  if (!get_source() || !get_destination())
    throw std::runtime_error("BlendKernel: needs a source and a destination texture");
  Kernel::process();
}

void BlendKernel::setup(CommandEncoder& encoder) {
  // Nothing to blend: ones as the overlay, no mask and opacity 0 leave the source exactly as it is
  // (the mask's or a stand-in's values never meet the 0, where 0 x inf would be NaN).
  encoder.set(overlay_ ? overlay_ : texture::ones(get_command_queue()), 2);
  // A mask without an overlay is reported as absent. Its texture is still passed at 7, because
  // OpenCL needs every kernel argument set before a dispatch.
  encoder.set(overlay_ && mask_.present, 3);
  encoder.set(overlay_ ? opacity_ : 0.0f, 4);
  // Both enums reach the kernel as plain ints, so their numbering has to agree with the values the
  // kernel tests for.
  encoder.set(static_cast<int>(mode_), 5);
  encoder.set(static_cast<int>(interpolation_), 6);
  encoder.set(mask_.texture, 7);
  Kernel::setup(encoder);
}

}  // namespace velumbra
