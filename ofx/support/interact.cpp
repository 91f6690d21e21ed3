#include "ofx/support/interact.h"

#include <memory>

#include "ofx/api/ofxImageEffect.h"
#include "ofx/support/entry_guard.h"
#include "ofx/support/instance_data.h"
#include "ofx/support/status.h"
#include "ofx/support/suites.h"

namespace OFX {
namespace {

OfxRGBColourD colour(const PropertySet& props, const char* name) {
  return {props.getDouble(name, 0), props.getDouble(name, 1), props.getDouble(name, 2)};
}

void read_common(const PropertySet& in, InteractArgs& args) {
  args.time = in.getDouble(kOfxPropTime);
  args.renderScale = in.getPointD(kOfxImageEffectPropRenderScale);
}

// The arguments of an action on the viewer's picture: the common ones, its pixel scale and its
// background colour.
template <typename Args>
Args viewed_args(const PropertySet& in) {
  Args args;
  read_common(in, args);
  args.pixelScale = in.getPointD(kOfxInteractPropPixelScale);
  args.backGroundColour = colour(in, kOfxInteractPropBackgroundColour);
  return args;
}

PenArgs pen_args(const PropertySet& in) {
  PenArgs args = viewed_args<PenArgs>(in);
  args.penPosition = in.getPointD(kOfxInteractPropPenPosition);
  args.penViewportPosition = {in.getInt(kOfxInteractPropPenViewportPosition, 0),
                              in.getInt(kOfxInteractPropPenViewportPosition, 1)};
  args.penPressure = in.getDouble(kOfxInteractPropPenPressure);
  return args;
}

KeyArgs key_args(const PropertySet& in) {
  KeyArgs args;
  read_common(in, args);
  args.keySymbol = in.getInt(kOfxPropKeySym);
  args.keyString = in.getString(kOfxPropKeyString);
  return args;
}

OfxStatus reply(bool used) { return used ? kOfxStatOK : kOfxStatReplyDefault; }

}  // namespace

Interact::Interact(OfxInteractHandle handle)
    : _interactHandle(handle), _interactProperties(Private::interact_properties(handle)) {}

OfxPointD Interact::getPixelScale() const { return _interactProperties.getPointD(kOfxInteractPropPixelScale); }

void Interact::requestRedraw() const {
  if (const Private::Suites* s = Private::suites_or_null(); s && s->interact)
    s->interact->interactRedraw(_interactHandle);
}

OverlayInteract::OverlayInteract(OfxInteractHandle handle)
    : Interact(handle),
      _effect(Private::retrieve_effect(
          static_cast<OfxImageEffectHandle>(_interactProperties.getPointer(kOfxPropEffectInstance)))) {
  // Derived interacts use _effect in their constructors: an interact without its instance must
  // fail here, not dereference null there.
  if (!_effect) throwSuiteStatusException(kOfxStatErrBadHandle);
}

void InteractDescriptor::setHandle(OfxInteractHandle handle) {
  handle_ = handle;
  props_ = PropertySet(Private::interact_properties(handle));
}

namespace Private {

OfxStatus interactMainEntry(const char* action, const void* raw, OfxPropertySetHandle inArgs, OfxPropertySetHandle,
                            EffectOverlayDescriptor& descriptor) noexcept {
  return guarded([&]() -> OfxStatus {
    if (!action || !raw) return kOfxStatErrBadHandle;
    auto handle = static_cast<OfxInteractHandle>(const_cast<void*>(raw));
    const std::string a = action;
    if (a == kOfxActionDescribe) {
      descriptor.setHandle(handle);
      descriptor.describe();
      return kOfxStatOK;
    }
    if (a == kOfxActionCreateInstance) {
      const PropertySet props(Private::interact_properties(handle));
      ImageEffect* effect =
          retrieve_effect(static_cast<OfxImageEffectHandle>(props.getPointer(kOfxPropEffectInstance)));
      std::unique_ptr<Interact> interact(descriptor.createInstance(handle, effect));
      if (!interact) return kOfxStatFailed;
      store_interact(handle, interact.get());
      interact.release();
      return kOfxStatOK;
    }
    Interact* interact = retrieve_interact(handle);
    if (a == kOfxActionDestroyInstance) {
      store_interact(handle, nullptr);
      delete interact;
      return kOfxStatOK;
    }
    if (!interact) return kOfxStatErrBadHandle;
    const PropertySet in(inArgs);
    if (a == kOfxInteractActionDraw) return reply(interact->draw(viewed_args<DrawArgs>(in)));
    if (a == kOfxInteractActionPenMotion) return reply(interact->penMotion(pen_args(in)));
    if (a == kOfxInteractActionPenDown) return reply(interact->penDown(pen_args(in)));
    if (a == kOfxInteractActionPenUp) return reply(interact->penUp(pen_args(in)));
    if (a == kOfxInteractActionKeyDown) return reply(interact->keyDown(key_args(in)));
    if (a == kOfxInteractActionKeyUp) return reply(interact->keyUp(key_args(in)));
    if (a == kOfxInteractActionKeyRepeat) return reply(interact->keyRepeat(key_args(in)));
    if (a == kOfxInteractActionGainFocus) {
      interact->gainFocus(viewed_args<FocusArgs>(in));
      return kOfxStatOK;
    }
    if (a == kOfxInteractActionLoseFocus) {
      interact->loseFocus(viewed_args<FocusArgs>(in));
      return kOfxStatOK;
    }
    return kOfxStatReplyDefault;
  });
}

}  // namespace Private
}  // namespace OFX
