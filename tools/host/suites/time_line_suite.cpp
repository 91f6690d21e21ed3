// The time line suite: the instance's current time and its frame range.

#include "tools/host/effect.h"
#include "tools/host/host.h"
#include "tools/host/instance.h"
#include "tools/host/suites.h"

namespace velumbra::host {

namespace {

// Answers a plug-in's questions about time from the instance behind its effect handle. The suite
// functions go through instance_of first, which resolves the handle against the current host and
// gives null for a missing host, a refused handle or a bare descriptor; they then return
// kOfxStatErrBadHandle. The table below binds them for time_line_suite().
Instance* instance_of(void* handle, const char* function) {
  Host* host = Host::current();
  Effect* effect = host ? host->lookup<Effect>(handle, HandleKind::effect, function) : nullptr;
  if (!effect) return nullptr;
  if (!effect->instance()) {
    host->record(Misuse{function, kOfxStatErrBadHandle, "effect descriptor", "", "descriptors have no time line"});
    return nullptr;
  }
  return effect->instance();
}

OfxStatus getTime(void* handle, double* time) {
  Instance* instance = instance_of(handle, "getTime");
  if (!instance) return kOfxStatErrBadHandle;
  if (!time) return kOfxStatErrValue;
  *time = instance->current_time();
  return kOfxStatOK;
}

OfxStatus gotoTime(void* handle, double /*time*/) {
  // Only the user moves this host's time line.
  return instance_of(handle, "gotoTime") ? kOfxStatOK : kOfxStatErrBadHandle;
}

// Frames count from 0, so a duration of 3 gives 0 to 2, and a duration of 0 gives 0 to 0 instead
// of ending at -1.
OfxStatus getTimeBounds(void* handle, double* first, double* last) {
  Instance* instance = instance_of(handle, "getTimeBounds");
  if (!instance) return kOfxStatErrBadHandle;
  if (!first || !last) return kOfxStatErrValue;
  *first = 0;
  *last = std::max(0.0, instance->options().duration - 1);
  return kOfxStatOK;
}

const OfxTimeLineSuiteV1 suite = {getTime, gotoTime, getTimeBounds};

}  // namespace

const OfxTimeLineSuiteV1* time_line_suite() { return &suite; }

}  // namespace velumbra::host
