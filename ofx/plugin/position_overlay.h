#pragma once
// The on-screen overlay that moves a 2D centre parameter by dragging with the pen in the host's
// viewer, and raises a flag parameter while the drag is under way. It draws nothing: the pass that
// reads the centre shows where it is. The parameters it works on are named by a traits type.

#include <optional>

#include "ofx/support/support.h"

namespace velumbra::ofx {

namespace VelumbraGrainOpenCL_x86_64::v4 {

// The vignette centre: -1..1 about the frame's middle, and the flag of a drag under way.
struct VignetteCenterInteractParam {
  static constexpr const char* position = "vignettePosition";
  static constexpr const char* interaction = "vignettePositionInteraction";
};

}  // namespace VelumbraGrainOpenCL_x86_64::v4

// The centre under the pen: per axis 2 × (pen / project size − 0.5), −1 at the project's left or
// bottom edge and 1 at its right or top, rounded to a step that follows the viewer's zoom (0.01
// at 100 % and zoomed out, finer when zoomed in). A pixel scale ≤ 0 or not finite counts as 1.
// None for a project size ≤ 0 or anything not finite, so no NaN reaches a parameter.
std::optional<OfxPointD> centre_under_pen(OfxPointD pen, OfxPointD project_size, OfxPointD pixel_scale);

template <class Traits>
class PositionInteract : public OFX::OverlayInteract {
 public:
  PositionInteract(OfxInteractHandle handle, OFX::ImageEffect* effect);

  bool penMotion(const OFX::PenArgs& args) override;
  bool penDown(const OFX::PenArgs& args) override;
  bool penUp(const OFX::PenArgs& args) override;
  void loseFocus(const OFX::FocusArgs& args) override;

 private:
  enum PenState { idle = 0, released = 1, dragging = 2 };

  // False while the host draws its own handle, or the centre is absent, hidden or disabled.
  bool usable() const;
  void set_flag(bool on);

  PenState pen_state_ = idle;
  OFX::Double2DParam* position_ = nullptr;
  OFX::BooleanParam* interaction_ = nullptr;
  OfxPointD last_{0, 0};
  bool host_handle_ = false;
};

template <class Traits>
class PositionOverlayDescriptor
    : public OFX::DefaultEffectOverlayDescriptor<PositionOverlayDescriptor<Traits>, PositionInteract<Traits>> {};

}  // namespace velumbra::ofx
