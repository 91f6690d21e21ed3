#pragma once
// The output stages of one frame, run after Base on the destination in place. The output blend and
// the false colours join it with their passes; until then it holds no items and leaves the
// destination as Base wrote it.

#include <memory>
#include <string>

#include "engine/pipeline/overlay_settings.h"
#include "engine/state.h"
#include "gpu/filter.h"

namespace velumbra::processor {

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
};

}  // namespace velumbra::processor
