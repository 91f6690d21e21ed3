/*
 * Chooses one road for a frame from the State's flags, then builds the pass for that road, runs it
 * once and drops it. The choice depends on the State alone, so a caller can ask frame_road first
 * to decide whether to make a destination, and render_frame reaches the same answer if the State
 * is unchanged in between.
 */
#include "engine/pipeline/frame.h"

#include <array>
#include <stdexcept>

#include "core/error.h"
#include "engine/blur/fast_blur.h"
#include "engine/pipeline/film.h"
#include "gpu/command.h"
#include "kernels/gaussian_blur.h"

namespace velumbra {

FrameRoad frame_road(const State& state) {
  if (!state.enabled) return FrameRoad::copy;
  // From here on blur.include rules out the film pipeline: with it set and blur.enabled false the
  // frame is copied, even if film stages are included.
  if (!state.blur.include) return FrameRoad::film;
  if (!state.blur.enabled) return FrameRoad::copy;
  return state.blur.legacy ? FrameRoad::gaussian_blur : FrameRoad::fast_blur;
}

std::shared_ptr<TextureHolder> render_frame(CommandQueue queue, const State& state,
                                            const std::shared_ptr<TextureHolder>& source,
                                            const std::shared_ptr<TextureHolder>& destination,
                                            const std::string& library_path) {
  const FrameRoad road = frame_road(state);
  if (road == FrameRoad::copy) return source;
  // Placed after the copy return, so a null destination passes there and throws on the other roads
  // before a pass is built.
  if (!destination) throw std::runtime_error(error_string("Rendering a frame without a destination texture"));
  switch (road) {
    case FrameRoad::film: {
      const auto film = std::make_shared<processor::Film>(queue, state, false, nullptr, nullptr, OverlaySettings{},
                                                          Command::WAIT_UNTIL_COMPLETED, library_path);
      // The Film was built without textures, so both must be set before process.
      film->set_source(source);
      film->set_destination(destination);
      film->process(true);
      break;
    }
    case FrameRoad::fast_blur: {
      // The blur-only road blurs by the red radius alone.
      const auto blur =
          std::make_shared<FastBlur>(queue, nullptr, nullptr, 0.0f, Command::WAIT_UNTIL_COMPLETED, library_path);
      // Replaces the 0.0f radius given at construction; the green and blue radii are not read on
      // this road.
      blur->set_radius(state.blur.radius_r.get_value());
      blur->set_source(source);
      blur->set_destination(destination);
      blur->process();
      break;
    }
    case FrameRoad::gaussian_blur: {
      const auto blur = std::make_shared<GaussianBlur>(queue, 0.0f, ChannelsDesc::Transform{}, VLBR_EdgeMode{}, 0.001f,
                                                       Command::WAIT_UNTIL_COMPLETED, library_path);
      // Alpha is never blurred.
      blur->set_radius(std::array<float, 4>{state.blur.radius_r.get_value(), state.blur.radius_g.get_value(),
                                            state.blur.radius_b.get_value(), 0.0f});
      blur->set_source(source);
      blur->set_destination(destination);
      blur->process();
      break;
    }
    // Already returned above; the case only makes the switch name every road.
    case FrameRoad::copy:
      break;
  }
  return destination;
}

}  // namespace velumbra
