#include "ofx/plugin/position_overlay.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "ofx/plugin/interaction.h"

namespace velumbra::ofx {

namespace {

// The rounding step for one axis: 100^floor(log10(scale)) keeps a step finer than a screen pixel
// when zoomed in; at 100 % and zoomed out that would snap the centre to −1, 0 or 1, so the step
// never exceeds 0.01.
double rounding_step(double pixel_scale) {
  if (!std::isfinite(pixel_scale) || pixel_scale <= 0) pixel_scale = 1;
  return std::min(std::pow(100.0, std::floor(std::log10(pixel_scale))), 0.01);
}

std::optional<double> axis_centre(double pen, double size, double pixel_scale) {
  if (!std::isfinite(pen) || !std::isfinite(size) || size <= 0) return std::nullopt;
  const double centre = (pen / size - 0.5) * 2;
  const double step = rounding_step(pixel_scale);
  return step * std::floor(centre / step + 0.5);
}

}  // namespace

std::optional<OfxPointD> centre_under_pen(OfxPointD pen, OfxPointD project_size, OfxPointD pixel_scale) {
  const std::optional<double> x = axis_centre(pen.x, project_size.x, pixel_scale.x);
  const std::optional<double> y = axis_centre(pen.y, project_size.y, pixel_scale.y);
  if (!x || !y) return std::nullopt;
  return OfxPointD{*x, *y};
}

template <class Traits>
PositionInteract<Traits>::PositionInteract(OfxInteractHandle handle, OFX::ImageEffect*)
    : OFX::OverlayInteract(handle) {
  std::lock_guard lock(Interaction::mutex);
  // Only parameters the instance has: without them every pen action is left to the host.
  if (_effect->paramExists(Traits::position)) position_ = _effect->fetchDouble2DParam(Traits::position);
  if (_effect->paramExists(Traits::interaction)) interaction_ = _effect->fetchBooleanParam(Traits::interaction);
  // The host's own handle writes canonical pixels; while it is in use the overlay stays passive.
  if (position_) host_handle_ = position_->getPropertySet().getIntOr(kOfxParamPropUseHostOverlayHandle, 0) != 0;
}

template <class Traits>
bool PositionInteract<Traits>::usable() const {
  return !host_handle_ && position_ && !position_->getIsSecret() && position_->getIsEnabled();
}

template <class Traits>
void PositionInteract<Traits>::set_flag(bool on) {
  if (!interaction_) return;
  OFX::EditBlock edit(*_effect, Traits::interaction);
  interaction_->setValue(on);
}

template <class Traits>
bool PositionInteract<Traits>::penDown(const OFX::PenArgs& args) {
  if (!usable()) return false;
  std::lock_guard lock(Interaction::mutex);
  if (!centre_under_pen(args.penPosition, _effect->getProjectSize(), args.pixelScale)) return false;
  pen_state_ = dragging;
  set_flag(true);
  return penMotion(args);
}

template <class Traits>
bool PositionInteract<Traits>::penMotion(const OFX::PenArgs& args) {
  if (!usable()) return false;
  std::lock_guard lock(Interaction::mutex);
  if (pen_state_ != dragging) return true;
  const std::optional<OfxPointD> centre = centre_under_pen(args.penPosition, _effect->getProjectSize(), args.pixelScale);
  if (!centre) return false;
  last_ = *centre;
  OFX::EditBlock edit(*_effect, Traits::position);
  position_->setValue(last_);
  return true;
}

template <class Traits>
bool PositionInteract<Traits>::penUp(const OFX::PenArgs&) {
  const bool was_dragging = pen_state_ == dragging;
  pen_state_ = released;
  if (!usable()) return false;
  // Only the end of this interact's own drag writes: a fresh interact has no centre of its own.
  if (!was_dragging) return false;
  std::lock_guard lock(Interaction::mutex);
  OFX::EditBlock edit(*_effect, Traits::position);
  if (interaction_) interaction_->setValue(false);
  position_->setValue(last_);
  return true;
}

template <class Traits>
void PositionInteract<Traits>::loseFocus(const OFX::FocusArgs&) {
  std::lock_guard lock(Interaction::mutex);
  if (pen_state_ == idle) return;
  pen_state_ = idle;
  if (interaction_ && interaction_->getValue()) set_flag(false);
  requestRedraw();
}

template class PositionInteract<VelumbraGrainOpenCL_x86_64::v4::VignetteCenterInteractParam>;

}  // namespace velumbra::ofx
