/*
 * Turns the state's vignette settings into arguments 2 to 7 of the GPU function, then leaves the
 * rest of the setup to the base class. The values are worked out again at each setup call, so
 * nothing is cached here.
 */
#include "engine/look/vignette_kernel.h"

namespace velumbra {

namespace {

// The fixed vignette shown while the centre is dragged or the mask view is on.
constexpr float preview_exposure = -3.0f;
constexpr float preview_opacity = 1.0f;
constexpr float dragging_inner = 0.0f;
constexpr float dragging_outer = 0.5f;

}  // namespace

VignetteKernel::VignetteKernel(CommandQueue command_queue, const State& state,
                               const std::shared_ptr<TextureHolder>& source,
                               const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                               const std::string& library_path)
    : StateKernel(command_queue, "kernel_vignette", state, source, destination, wait_until_completed,
                  library_path) {}

void VignetteKernel::setup(CommandEncoder& encoder) {
  const State::Vignette& vignette = state().vignette;
  const float size = vignette.gradient.size.get_normalized_value();
  const float feather = vignette.gradient.feather.get_normalized_value();
  const bool dragging = vignette.position.in_progress;
  // Dragging replaces all four shape and strength values, while the mask view alone replaces just
  // exposure and opacity and keeps the user's size and feather.
  const bool preview = vignette.mask_view.mode || dragging;

  // The position runs from -1 to 1, so 0 becomes 0.5, the middle of the frame.
  const math::float2 centre = {(vignette.position.coord.x + 1.0f) * 0.5f, (vignette.position.coord.y + 1.0f) * 0.5f};
  encoder.set(centre, 2);
  // The inner edge goes below 0 when feather exceeds size: 0.3 and 0.5 give -0.2 and 0.8.
  encoder.set(dragging ? dragging_inner : size - feather, 3);
  encoder.set(dragging ? dragging_outer : size + feather, 4);
  encoder.set(preview ? preview_exposure : vignette.exposure.value, 5);
  encoder.set((vignette.ratio.get_normalized_value() - 0.5f) * 2.0f, 6);
  encoder.set(preview ? preview_opacity : vignette.opacity.get_normalized_value(), 7);
  Kernel::setup(encoder);
}

}  // namespace velumbra
