#pragma once
// The vignette pass "kernel_vignette": an exposure falloff around a movable centre, shaped by
// Vignette.gradient (size and feather), Vignette.ratio and Vignette.opacity, darkening by
// Vignette.exposure stops at full strength. While the centre is dragged on screen
// (Vignette.position.in_progress) or the mask view is on, it shows a fixed strong vignette so the
// shape stays visible whatever the user's exposure and opacity.
//
// Arguments from index 2: centre (float2, 0 to 1 across the frame from the first texel), inner and
// outer edge of the gradient (in half-diagonals of the frame from the centre), exposure (stops),
// ratio (−1 taller to 1 wider, 0 round), opacity.

#include <memory>
#include <string>

#include "engine/look/state_kernel.h"

namespace velumbra {

class VignetteKernel : public StateKernel {
 public:
  VignetteKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                 const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                 const std::string& library_path);
  void setup(CommandEncoder& encoder) override;
};

}  // namespace velumbra
