#pragma once
// The probe's overlay: the pen moves "position" (normalised to the project) while "dragging" is
// raised; losing focus asks for a redraw.

#include "ofx/support/support.h"
#include "ofx/support/tests/probe/failure.h"
#include "ofx/support/tests/probe/names.h"

namespace probe {

class PositionInteract : public OFX::OverlayInteract {
 public:
  PositionInteract(OfxInteractHandle handle, OFX::ImageEffect*)
      : OverlayInteract(handle),
        position_(_effect->fetchDouble2DParam(kPosition)),
        dragging_(_effect->fetchBooleanParam(kDragging)) {
    fail_if_asked("interactCreate");
  }

  bool penDown(const OFX::PenArgs& args) override {
    fail_if_asked("penDown");
    // A hidden or disabled position, or one the host moves with its own handle, is not ours.
    if (position_->getIsSecret() || !position_->getIsEnabled() || position_->getHostHasNativeOverlayHandle())
      return false;
    OFX::EditBlock block(*_effect, kDragging);
    dragging_->setValue(true);
    move(args);
    return true;
  }

  bool penMotion(const OFX::PenArgs& args) override {
    if (!dragging_->getValue()) return false;
    OFX::EditBlock block(*_effect, kPosition);
    move(args);
    return true;
  }

  bool penUp(const OFX::PenArgs& args) override {
    if (!dragging_->getValue()) return false;
    OFX::EditBlock block(*_effect, kPosition);
    move(args);
    dragging_->setValue(false);
    return true;
  }

  void loseFocus(const OFX::FocusArgs&) override { requestRedraw(); }

 private:
  void move(const OFX::PenArgs& args) {
    const OfxPointD project = _effect->getProjectSize();
    position_->setValue(args.penPosition.x / project.x, args.penPosition.y / project.y);
  }

  OFX::Double2DParam* position_;
  OFX::BooleanParam* dragging_;
};

class PositionOverlayDescriptor
    : public OFX::DefaultEffectOverlayDescriptor<PositionOverlayDescriptor, PositionInteract> {};

}  // namespace probe
