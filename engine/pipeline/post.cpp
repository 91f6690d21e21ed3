/*
 * Builds up to two output stages, the blend before the false colours, and leaves the pointer of an
 * excluded stage null, which the later calls test before using it.
 */
#include "engine/pipeline/post.h"

#include "engine/output/false_colors_kernel.h"
#include "engine/output/output_blend_kernel.h"

namespace velumbra::processor {

Post::Post(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
           const std::shared_ptr<TextureHolder>& input, const std::shared_ptr<TextureHolder>& destination,
           const OverlaySettings& /*overlay*/, bool wait_until_completed, const std::string& library_path)
    : Filter(command_queue, source, destination, wait_until_completed, library_path) {
  name_ = "Post Filter";
  if (state.output.include) {
    output_blend_ = std::make_shared<OutputBlendKernel>(command_queue, state, input, nullptr, nullptr,
                                                        wait_until_completed, library_path);
    // Added first so that the false colours are drawn from the blended frame.
    add(output_blend_, true);
  }
  if (state.output.false_colors.include) {
    false_colors_ =
        std::make_shared<FalseColorsKernel>(command_queue, source, nullptr, wait_until_completed, library_path);
    add(false_colors_, true);
  }
}

Post::~Post() = default;

void Post::update_state(const State& state) {
  if (output_blend_) output_blend_->update_state(state);
  // The constructor does not read this enabled flag, so update_state has to run before the first
  // frame; Film's constructor does so.
  if (false_colors_) set_enable(false_colors_, state.output.false_colors.enabled);
}

// Kept apart from the source because Post works in place on what Base has already changed, while
// the blend also needs the untouched frame.
void Post::set_input(const std::shared_ptr<TextureHolder>& input) {
  if (output_blend_) output_blend_->set_input(input);
}

}  // namespace velumbra::processor
