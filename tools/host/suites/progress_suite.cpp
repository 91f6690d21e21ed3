// The progress suite, versions 1 and 2: accepted and traced; this host shows no progress bar.

#include "tools/host/host.h"
#include "tools/host/suites.h"

namespace velumbra::host {

namespace {

// Checks that the instance handle names an effect known to the current host, traces the call and
// reports success; no progress state is kept. Both suite versions pass through here and share the
// update and end functions.
OfxStatus checked(const char* function, void* instance, const char* detail) {
  Host* host = Host::current();
  if (!host) return kOfxStatErrBadHandle;
  if (!host->lookup<void>(instance, HandleKind::effect, function)) return kOfxStatErrBadHandle;
  if (host->tracing()) host->trace(Call{function, "effect instance", detail ? detail : ""});
  return kOfxStatOK;
}

OfxStatus progressStartV1(void* instance, const char* label) { return checked("progressStart", instance, label); }
// Traced under the same function name as version 1, with the message as the detail; the id is
// dropped.
OfxStatus progressStartV2(void* instance, const char* message, const char* /*id*/) {
  return checked("progressStart", instance, message);
}
OfxStatus progressUpdate(void* instance, double progress) {
  // Both ends are allowed, so 0 and 1 pass and 1.5 is refused. This comes before the handle check,
  // and the status is the same even when no host is there to record the misuse.
  if (progress < 0 || progress > 1) {
    if (Host* host = Host::current())
      host->record(Misuse{"progressUpdate", kOfxStatErrValue, "effect instance", "",
                          "progress " + std::to_string(progress) + " outside [0, 1]"});
    return kOfxStatErrValue;
  }
  return checked("progressUpdate", instance, nullptr);
}
OfxStatus progressEnd(void* instance) { return checked("progressEnd", instance, nullptr); }

const OfxProgressSuiteV1 suite_v1 = {progressStartV1, progressUpdate, progressEnd};
const OfxProgressSuiteV2 suite_v2 = {progressStartV2, progressUpdate, progressEnd};

}  // namespace

const OfxProgressSuiteV1* progress_suite_v1() { return &suite_v1; }
const OfxProgressSuiteV2* progress_suite_v2() { return &suite_v2; }

}  // namespace velumbra::host
