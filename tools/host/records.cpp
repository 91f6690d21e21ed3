/*
 * Turns message and misuse records into single readable lines, with status codes shown by their
 * standard names. The misuse text calls status_name() for its closing part, and optional parts
 * such as an empty id or name are left out.
 */
#include "tools/host/records.h"

#include "ofxGPURender.h"
#include "ofxImageEffect.h"

namespace velumbra::host {

std::string status_name(OfxStatus status) {
  switch (status) {
    case kOfxStatOK: return "kOfxStatOK";
    case kOfxStatFailed: return "kOfxStatFailed";
    case kOfxStatErrFatal: return "kOfxStatErrFatal";
    case kOfxStatErrUnknown: return "kOfxStatErrUnknown";
    case kOfxStatErrMissingHostFeature: return "kOfxStatErrMissingHostFeature";
    case kOfxStatErrUnsupported: return "kOfxStatErrUnsupported";
    case kOfxStatErrExists: return "kOfxStatErrExists";
    case kOfxStatErrFormat: return "kOfxStatErrFormat";
    case kOfxStatErrMemory: return "kOfxStatErrMemory";
    case kOfxStatErrBadHandle: return "kOfxStatErrBadHandle";
    case kOfxStatErrBadIndex: return "kOfxStatErrBadIndex";
    case kOfxStatErrValue: return "kOfxStatErrValue";
    case kOfxStatReplyYes: return "kOfxStatReplyYes";
    case kOfxStatReplyNo: return "kOfxStatReplyNo";
    case kOfxStatReplyDefault: return "kOfxStatReplyDefault";
    case kOfxStatErrImageFormat: return "kOfxStatErrImageFormat";
    case kOfxStatGPUOutOfMemory: return "kOfxStatGPUOutOfMemory";
    case kOfxStatGPURenderFailed: return "kOfxStatGPURenderFailed";
    // A code without a case keeps its number, so 77 becomes "status 77".
    default: return "status " + std::to_string(status);
  }
}

std::string to_string(const Message& message) {
  std::string text = message.type + (message.persistent ? " (persistent)" : "") + ": " + message.text;
  // The id is added only when it says more than the text: text "bad" with id "e1" ends in "bad
  // [e1]", while id "bad" adds nothing.
  if (!message.id.empty() && message.id != message.text) text += " [" + message.id + "]";
  return text;
}

std::string to_string(const Misuse& misuse) {
  std::string text = misuse.function + " on " + misuse.object;
  if (!misuse.name.empty()) text += " '" + misuse.name + "'";
  // A probe ends in, for example, "no such property (kOfxStatErrUnknown, probe)".
  return text + ": " + misuse.detail + " (" + status_name(misuse.status) + (misuse.probe ? ", probe" : "") + ")";
}

}  // namespace velumbra::host
