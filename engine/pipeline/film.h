#pragma once
// The frame pipeline: one Film per render call, built from the frame's State (after
// StateProcessor::process), given the source and destination textures, run once with
// process(true) and dropped.
//
//   auto film = std::make_shared<processor::Film>(queue, state, false, nullptr, nullptr,
//                                                 OverlaySettings{}, Command::WAIT_UNTIL_COMPLETED, "");
//   film->set_source(source);
//   film->set_destination(destination);
//   film->process(true);
//
// In emplace mode the first enabled stage reads the source and writes the destination, and every
// later stage works on the destination in place: no intermediate texture is made.

#include <memory>
#include <string>

#include "engine/pipeline/base.h"
#include "engine/pipeline/overlay_settings.h"
#include "engine/pipeline/post.h"

namespace velumbra::processor {

class Film : public Filter {
 public:
  Film(CommandQueue command_queue, const State& state, bool flag, const std::shared_ptr<TextureHolder>& source,
       const std::shared_ptr<TextureHolder>& destination, const OverlaySettings& overlay, bool wait_until_completed,
       const std::string& library_path);
  // A default State, no textures, Command::WAIT_UNTIL_COMPLETED and the installed kernel library.
  explicit Film(CommandQueue command_queue);
  ~Film() override;

  void update_state(const State& state);
  // Also hands the texture to Post as the unprocessed frame.
  void set_source(const std::shared_ptr<TextureHolder>& texture) override;

  const std::shared_ptr<Base>& base() const { return base_; }
  const std::shared_ptr<Post>& post() const { return post_; }

 private:
  std::shared_ptr<Base> base_;
  std::shared_ptr<Post> post_;
};

}  // namespace velumbra::processor
