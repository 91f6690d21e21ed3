// The message suite, versions 1 and 2: every message is kept for the caller to show or assert.

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tools/host/host.h"
#include "tools/host/suites.h"

namespace velumbra::host {

namespace {

// Checks a message's handle, type and format in that order, expands the printf-style text and
// posts it to the current host. The two variadic entry points differ only in the function name and
// the persistent flag they hand to post(), which does the work for both. Failed type and format
// checks are recorded as misuse before the status is returned.
bool known_type(const char* type) {
  for (const char* known : {kOfxMessageFatal, kOfxMessageError, kOfxMessageWarning, kOfxMessageMessage,
                            kOfxMessageLog, kOfxMessageQuestion})
    if (std::strcmp(type, known) == 0) return true;
  return false;
}

OfxStatus post(const char* function, void* handle, const char* type, const char* id, bool persistent,
               const char* format, va_list args) {
  Host* host = Host::current();
  if (!host) return kOfxStatErrBadHandle;
  // The handle is an effect (instance or descriptor), an interact, or null.
  if (handle) {
    auto* effect = host->lookup<void>(handle, HandleKind::effect, function);
    if (!effect) return kOfxStatErrBadHandle;
  }
  // The null test must come first, because known_type passes the type to strcmp, which needs a
  // real string.
  if (!type || !known_type(type)) {
    host->record(Misuse{function, kOfxStatErrUnknown, "message", type ? type : "(null)", "unknown message type"});
    return kOfxStatErrUnknown;
  }
  if (!format) {
    host->record(Misuse{function, kOfxStatErrValue, "message", type, "null format"});
    return kOfxStatErrValue;
  }
  // vsnprintf cuts longer text to fit: at most 4095 characters are kept, plus the terminator.
  char text[4096];
  std::vsnprintf(text, sizeof(text), format, args);
  host->post(Message{type, id ? id : "", text, persistent, handle});
  // Nobody is asked, so a question is answered with yes at once and the plug-in goes on; other
  // types return kOfxStatOK.
  return std::strcmp(type, kOfxMessageQuestion) == 0 ? kOfxStatReplyYes : kOfxStatOK;
}

OfxStatus message(void* handle, const char* type, const char* id, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const OfxStatus status = post("message", handle, type, id, false, format, args);
  va_end(args);
  return status;
}

OfxStatus setPersistentMessage(void* handle, const char* type, const char* id, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const OfxStatus status = post("setPersistentMessage", handle, type, id, true, format, args);
  va_end(args);
  return status;
}

// Checks a non-null handle and traces the call; messages posted earlier are left as they are.
OfxStatus clearPersistentMessage(void* handle) {
  Host* host = Host::current();
  if (!host) return kOfxStatErrBadHandle;
  if (handle && !host->lookup<void>(handle, HandleKind::effect, "clearPersistentMessage")) return kOfxStatErrBadHandle;
  if (host->tracing()) host->trace(Call{"clearPersistentMessage", "message", ""});
  return kOfxStatOK;
}

const OfxMessageSuiteV1 suite_v1 = {message};
const OfxMessageSuiteV2 suite_v2 = {message, setPersistentMessage, clearPersistentMessage};

}  // namespace

const OfxMessageSuiteV1* message_suite_v1() { return &suite_v1; }
const OfxMessageSuiteV2* message_suite_v2() { return &suite_v2; }

}  // namespace velumbra::host
