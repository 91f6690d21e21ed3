/*
 * Drives a plug-in's overlay through its interact entry point. create() must succeed before any
 * event is sent, because it describes the overlay and makes the interact whose handle later
 * actions carry. Pen, focus and draw events each build an argument set, complete it in common_args
 * and pass through send, which turns the plug-in's status into true, false or an error.
 */
#include "tools/host/overlay.h"

#include <cmath>

#include "ofxImageEffect.h"
#include "tools/host/host.h"
#include "tools/host/instance.h"

namespace velumbra::host {

// Registered under its own address, so the object must stay where it is until the destructor;
// Overlay keeps it on the heap.
Interact::Interact(Host& host, const char* description) : props(host, description) {
  host.register_handle(this, HandleKind::interact);
}

// The body runs before `props` is destroyed, so the host can still be reached through it.
Interact::~Interact() { props.host().unregister_handle(this, HandleKind::interact); }

Overlay::Overlay(Instance& instance, OfxPluginEntryPoint* entry) : instance_(instance), entry_(entry) {}

// Sent only if create-instance succeeded. The interact is a member and outlives this body, so its
// handle is still valid during the action.
Overlay::~Overlay() {
  if (created_) entry_(kOfxActionDestroyInstanceInteract, interact_->handle(), nullptr, nullptr);
}

Error Overlay::create() {
  Host& host = instance_.host();
  auto w = Access::plugin_writable;
  descriptor_ = std::make_unique<Interact>(host, "interact descriptor");
  descriptor_->props.define_int(kOfxInteractPropHasAlpha, {0});
  descriptor_->props.define_int(kOfxInteractPropBitDepth, {8});
  // The message count before the action goes to action_error, marking where this action's messages
  // begin.
  size_t first = host.messages().size();
  OfxStatus status = entry_(kOfxActionDescribeInteract, descriptor_->handle(), nullptr, nullptr);
  if (status != kOfxStatOK && status != kOfxStatReplyDefault)
    return instance_.plugin().action_error("overlay describe", status, first);

  interact_ = std::make_unique<Interact>(host, "interact");
  PropertySet& p = interact_->props;
  // All properties are defined before create-instance is sent, so the plug-in can read them during
  // that action.
  p.define_pointer(kOfxPropEffectInstance, instance_.effect().handle());
  p.define_pointer(kOfxPropInstanceData, nullptr, w);
  p.define_double(kOfxInteractPropPixelScale, {1.0, 1.0});
  p.define_double(kOfxInteractPropBackgroundColour, {0.0, 0.0, 0.0});
  p.define_double(kOfxInteractPropSuggestedColour, {1.0, 1.0, 1.0});
  p.define_int(kOfxInteractPropBitDepth, {8});
  p.define_int(kOfxInteractPropHasAlpha, {0});
  p.define_string(kOfxInteractPropSlaveToParam, {}, w, 0);
  first = host.messages().size();
  status = entry_(kOfxActionCreateInstanceInteract, interact_->handle(), nullptr, nullptr);
  if (status != kOfxStatOK && status != kOfxStatReplyDefault)
    return instance_.plugin().action_error("overlay create-instance", status, first);
  // Set only now, so an overlay whose create-instance failed gets no destroy action.
  created_ = true;
  return {};
}

// The pixel scale goes into the arguments and onto the interact itself, so both agree during the
// action. The interact keeps it until the next event replaces it.
void Overlay::common_args(PropertySet& args, double time, double sx, double sy) {
  args.define_pointer(kOfxPropEffectInstance, instance_.effect().handle());
  args.define_double(kOfxPropTime, {time});
  args.define_double(kOfxImageEffectPropRenderScale, {1.0, 1.0});
  args.define_double(kOfxInteractPropBackgroundColour, {0.0, 0.0, 0.0});
  args.define_double(kOfxInteractPropPixelScale, {sx, sy});
  interact_->props.set(kOfxInteractPropPixelScale, {sx, sy});
}

Expected<bool> Overlay::send(const char* action, PropertySet& args) {
  const size_t first = instance_.host().messages().size();
  if (instance_.host().tracing()) instance_.host().trace(Call{"action", "overlay", action});
  const OfxStatus status = entry_(action, interact_->handle(), args.handle(), nullptr);
  // Runs before the status is looked at, so parameter edits made by the plug-in are delivered even
  // when the action failed.
  instance_.deliver_plugin_edits();
  // True means the plug-in handled the event, false that it left it to the host.
  if (status == kOfxStatOK) return true;
  if (status == kOfxStatReplyDefault) return false;
  return std::unexpected(instance_.plugin().action_error(action, status, first));
}

Expected<bool> Overlay::pen(const char* action, const Pen& pen) {
  PropertySet args(instance_.host(), "pen arguments");
  common_args(args, pen.time, pen.pixel_scale_x, pen.pixel_scale_y);
  args.define_double(kOfxInteractPropPenPosition, {pen.x, pen.y});
  args.define_int(kOfxInteractPropPenViewportPosition,
                  {int(std::lround(pen.x / pen.pixel_scale_x)), int(std::lround(pen.y / pen.pixel_scale_y))});
  args.define_double(kOfxInteractPropPenPressure, {pen.pressure});
  return send(action, args);
}

Expected<bool> Overlay::pen_down(const Pen& p) { return pen(kOfxInteractActionPenDown, p); }
Expected<bool> Overlay::pen_motion(const Pen& p) { return pen(kOfxInteractActionPenMotion, p); }
Expected<bool> Overlay::pen_up(const Pen& p) { return pen(kOfxInteractActionPenUp, p); }

// For events without a pen. The scale of 1 also replaces the one that an earlier pen event left on
// the interact.
Expected<bool> Overlay::plain(const char* action, const char* description, double time) {
  PropertySet args(instance_.host(), description);
  common_args(args, time, 1, 1);
  return send(action, args);
}

Expected<bool> Overlay::gain_focus(double time) {
  return plain(kOfxInteractActionGainFocus, "focus arguments", time);
}
Expected<bool> Overlay::lose_focus(double time) {
  return plain(kOfxInteractActionLoseFocus, "focus arguments", time);
}
Expected<bool> Overlay::draw(double time) { return plain(kOfxInteractActionDraw, "draw arguments", time); }

}  // namespace velumbra::host
