#pragma once
// One frame of the effect, from the frame's State: a copy of the source, the blur-only road (fast
// or Gaussian blur) or the film pipeline. The caller uploads the source, makes the destination
// when the road needs one, and downloads the texture render_frame returns.
//
//   const FrameRoad road = frame_road(state);
//   auto destination = road == FrameRoad::copy ? nullptr : TextureHolder::Make(queue, desc);
//   download(render_frame(queue, state, source, destination, library_path));

#include <memory>
#include <string>

#include "engine/state.h"
#include "gpu/command_queue.h"
#include "gpu/texture.h"

namespace velumbra {

enum class FrameRoad {
  copy,           // the effect is off, or blur-only with the blur off: the source as it is
  film,           // the film pipeline
  fast_blur,      // blur-only: the fast blur of the red radius
  gaussian_blur,  // blur-only, legacy: the per-channel Gaussian blur, alpha untouched
};

// Tested in this order: effect off, not blur-only, blur off, legacy.
FrameRoad frame_road(const State& state);

// Renders the frame and returns the texture that holds it: the source itself on the copy road,
// else the destination, which the road overwrites whole (it may be null on the copy road only).
// The passes run with Command::WAIT_UNTIL_COMPLETED; an empty library path is the installed one.
std::shared_ptr<TextureHolder> render_frame(CommandQueue queue, const State& state,
                                            const std::shared_ptr<TextureHolder>& source,
                                            const std::shared_ptr<TextureHolder>& destination,
                                            const std::string& library_path);

}  // namespace velumbra
