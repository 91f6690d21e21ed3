/*
 * Mixes the input frame with the processed one according to the output opacity. Processing first
 * decides whether a dispatch is needed at all, and setup then binds the input and the opacity for
 * it.
 */
#include "engine/output/output_blend_kernel.h"

#include "engine/output/pass_through.h"

namespace velumbra {

OutputBlendKernel::OutputBlendKernel(CommandQueue command_queue, const State& state,
                                     const std::shared_ptr<TextureHolder>& input,
                                     const std::shared_ptr<TextureHolder>& source,
                                     const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                                     const std::string& library_path)
    : StateKernel(command_queue, "kernel_velumbra_output_blend", state, source, destination, wait_until_completed,
                  library_path),
      input_(input) {}

float OutputBlendKernel::opacity() const { return state().output.opacity.get_normalized_value(); }

void OutputBlendKernel::process() {
  const bool in_place = get_source() == get_destination();
  // In place at full opacity the result would equal what is already there. With a separate
  // destination full opacity still dispatches, because the frame has to be written there. Without
  // an input, argument 2 would stay unbound.
  if (!input_ || (in_place && opacity() >= 1.0f)) return output::pass_through(*this);
  Kernel::process();
}

void OutputBlendKernel::setup(CommandEncoder& encoder) {
  if (input_) encoder.set(input_, 2);
  encoder.set(opacity(), 3);
  Kernel::setup(encoder);
}

}  // namespace velumbra
