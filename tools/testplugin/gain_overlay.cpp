// The gain effect's overlay: dragging the pen moves "centre" to the pen position, in normalised
// project coordinates (-1 at the left or bottom edge, 1 at the right or top edge).

#include <cstring>
#include <initializer_list>

#include "tools/testplugin/plugins.h"

namespace velumbra::testplugin {

namespace {

// One Drag belongs to each interact, stored under its instance data property from create to
// destroy.
struct Drag {
  // True from a pen down until the next pen up or loss of focus.
  bool active = false;
};

OfxPropertySetHandle props_of(const void* handle) {
  OfxPropertySetHandle props = nullptr;
  gain_suites().interact->interactGetPropertySet(reinterpret_cast<OfxInteractHandle>(const_cast<void*>(handle)), &props);
  return props;
}

Drag* drag_of(OfxPropertySetHandle props) {
  void* data = nullptr;
  gain_suites().props->propGetPointer(props, kOfxPropInstanceData, 0, &data);
  return static_cast<Drag*>(data);
}

// Shared by pen down and pen motion. Each axis maps 0..size to -1..1: with a project 1920 wide, a
// pen at x = 480 gives (0.25 - 0.5) * 2 = -0.5.
OfxStatus move_centre(OfxPropertySetHandle args) {
  const Suites& s = gain_suites();
  void* effect_pointer = nullptr;
  s.props->propGetPointer(args, kOfxPropEffectInstance, 0, &effect_pointer);
  auto effect = static_cast<OfxImageEffectHandle>(effect_pointer);
  OfxPropertySetHandle effect_props;
  s.effect->getPropertySet(effect, &effect_props);
  double size[2], pen[2];
  s.props->propGetDoubleN(effect_props, kOfxImageEffectPropProjectSize, 2, size);
  s.props->propGetDoubleN(args, kOfxInteractPropPenPosition, 2, pen);
  OfxParamSetHandle set;
  s.effect->getParamSet(effect, &set);
  OfxParamHandle centre;
  s.params->paramGetHandle(set, "centre", &centre, nullptr);
  s.params->paramEditBegin(set, "centre");
  // The status is held back so that the edit opened above is closed even when setting the value
  // fails.
  const OfxStatus status = s.params->paramSetValue(centre, (pen[0] / size[0] - 0.5) * 2, (pen[1] / size[1] - 0.5) * 2);
  s.params->paramEditEnd(set);
  return status;
}

}  // namespace

OfxStatus gain_overlay_main(const char* action, const void* handle, OfxPropertySetHandle in, OfxPropertySetHandle) {
  const Suites& s = gain_suites();
  if (std::strcmp(action, kOfxActionDescribeInteract) == 0) return kOfxStatOK;
  if (std::strcmp(action, kOfxActionCreateInstanceInteract) == 0)
    return s.props->propSetPointer(props_of(handle), kOfxPropInstanceData, 0, new Drag());
  // Frees the Drag allocated at create; nothing else deletes it.
  if (std::strcmp(action, kOfxActionDestroyInstanceInteract) == 0) {
    delete drag_of(props_of(handle));
    return kOfxStatOK;
  }
  // Describe, create and destroy have returned by now, so this lookup relies on the Drag that
  // create stored.
  Drag* drag = drag_of(props_of(handle));
  if (std::strcmp(action, kOfxInteractActionPenDown) == 0) {
    drag->active = true;
    return move_centre(in);
  }
  // Motion without a preceding pen down is not ours, and the default reply tells the host so.
  if (std::strcmp(action, kOfxInteractActionPenMotion) == 0) return drag->active ? move_centre(in) : kOfxStatReplyDefault;
  if (std::strcmp(action, kOfxInteractActionPenUp) == 0) {
    // Read before the reset below, since the reply depends on whether a drag was under way.
    const bool was_active = drag->active;
    drag->active = false;
    return was_active ? kOfxStatOK : kOfxStatReplyDefault;
  }
  if (std::strcmp(action, kOfxInteractActionLoseFocus) == 0) {
    // A redraw is asked for only if losing focus cuts a drag short.
    if (drag->active) s.interact->interactRedraw(reinterpret_cast<OfxInteractHandle>(const_cast<void*>(handle)));
    drag->active = false;
    return kOfxStatOK;
  }
  return kOfxStatReplyDefault;
}

}  // namespace velumbra::testplugin
