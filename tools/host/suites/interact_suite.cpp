// The interact suite: redraw and swap requests are counted for tests.

#include "tools/host/host.h"
#include "tools/host/overlay.h"
#include "tools/host/suites.h"

namespace velumbra::host {

namespace {

// Resolves an interact handle through the current host and bumps a counter on the Interact or
// hands out its property set. The suite functions look the handle up first, so with no current
// host, or when the lookup gives null, they return kOfxStatErrBadHandle and change nothing. A
// request draws nothing here; it only adds one to swaps or redraws.
Interact* interact_of(OfxInteractHandle handle, const char* function) {
  Host* host = Host::current();
  return host ? host->lookup<Interact>(handle, HandleKind::interact, function) : nullptr;
}

OfxStatus interactSwapBuffers(OfxInteractHandle handle) {
  Interact* interact = interact_of(handle, "interactSwapBuffers");
  if (!interact) return kOfxStatErrBadHandle;
  ++interact->swaps;
  return kOfxStatOK;
}

OfxStatus interactRedraw(OfxInteractHandle handle) {
  Interact* interact = interact_of(handle, "interactRedraw");
  if (!interact) return kOfxStatErrBadHandle;
  ++interact->redraws;
  return kOfxStatOK;
}

// The handle is checked before the result pointer, so a bad handle with null props yields
// kOfxStatErrBadHandle, not kOfxStatErrValue.
OfxStatus interactGetPropertySet(OfxInteractHandle handle, OfxPropertySetHandle* props) {
  Interact* interact = interact_of(handle, "interactGetPropertySet");
  if (!interact) return kOfxStatErrBadHandle;
  if (!props) return kOfxStatErrValue;
  *props = interact->props.handle();
  return kOfxStatOK;
}

const OfxInteractSuiteV1 suite = {interactSwapBuffers, interactRedraw, interactGetPropertySet};

}  // namespace

const OfxInteractSuiteV1* interact_suite() { return &suite; }

}  // namespace velumbra::host
