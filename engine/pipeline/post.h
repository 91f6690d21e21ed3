#pragma once
// The output stages of one frame, run after Base on the destination in place: the output blend
// (when Output.include; always on, given every new state) and then the false-colour view (when
// Output.false_colors.include; switched by Output.false_colors.enabled).

#include <memory>
#include <string>

#include "engine/pipeline/overlay_settings.h"
#include "engine/state.h"
#include "gpu/filter.h"

namespace velumbra {

class OutputBlendKernel;
class FalseColorsKernel;

namespace processor {

class Post : public Filter {
 public:
  // `input` is the frame as it entered the pipeline, for the output blend.
  Post(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
       const std::shared_ptr<TextureHolder>& input, const std::shared_ptr<TextureHolder>& destination,
       const OverlaySettings& overlay, bool wait_until_completed, const std::string& library_path);
  ~Post() override;

  void update_state(const State& state);
  // Hands the unprocessed frame to the output blend, when there is one.
  void set_input(const std::shared_ptr<TextureHolder>& input);

  // Empty for a stage the State did not include.
  const std::shared_ptr<OutputBlendKernel>& output_blend() const { return output_blend_; }
  const std::shared_ptr<FalseColorsKernel>& false_colors() const { return false_colors_; }

 private:
  std::shared_ptr<FalseColorsKernel> false_colors_;
  std::shared_ptr<OutputBlendKernel> output_blend_;
};

}  // namespace processor
}  // namespace velumbra
