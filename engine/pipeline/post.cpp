#include "engine/pipeline/post.h"

namespace velumbra::processor {

Post::Post(CommandQueue command_queue, const State& /*state*/, const std::shared_ptr<TextureHolder>& source,
           const std::shared_ptr<TextureHolder>& /*input*/, const std::shared_ptr<TextureHolder>& destination,
           const OverlaySettings& /*overlay*/, bool wait_until_completed, const std::string& library_path)
    : Filter(command_queue, source, destination, wait_until_completed, library_path) {
  name_ = "Post Filter";
}

Post::~Post() = default;

void Post::update_state(const State& /*state*/) {}

void Post::set_input(const std::shared_ptr<TextureHolder>& /*input*/) {}

}  // namespace velumbra::processor
