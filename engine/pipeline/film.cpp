/*
 * Runs Base and then Post as two nested filters built from one State, and passes each later state
 * on to both.
 */
#include "engine/pipeline/film.h"

namespace velumbra::processor {

Film::Film(CommandQueue command_queue, const State& state, bool flag, const std::shared_ptr<TextureHolder>& source,
           const std::shared_ptr<TextureHolder>& destination, const OverlaySettings& overlay,
           bool wait_until_completed, const std::string& library_path)
    : Filter(command_queue, source, destination, wait_until_completed, library_path),
      base_(std::make_shared<Base>(command_queue, state, flag, source, destination, wait_until_completed,
                                   library_path)),
      post_(std::make_shared<Post>(command_queue, state, source, source, destination, overlay, wait_until_completed,
                                   library_path)) {
  name_ = "Film Filter";
  add(base_, true, true);
  add(post_, true, true);
  // Base and Post pick their stages by the include flags alone; this call applies the enabled
  // flags, so a stage that is included but disabled is off before the first run.
  update_state(state);
}

Film::Film(CommandQueue command_queue)
    : Film(command_queue, State(), false, nullptr, nullptr, OverlaySettings{}, Command::WAIT_UNTIL_COMPLETED, "") {}

Film::~Film() = default;

// Adds and removes no stage: one left out at construction stays absent even if the new state
// includes it.
void Film::update_state(const State& state) {
  base_->update_state(state);
  post_->update_state(state);
}

void Film::set_source(const std::shared_ptr<TextureHolder>& texture) {
  Filter::set_source(texture);
  // A Film built with null textures, as render_frame does, gets its output blend's input only
  // here.
  post_->set_input(texture);
}

}  // namespace velumbra::processor
