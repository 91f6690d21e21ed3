/*
 * Sorts the status of a host call into success or an exception and gives status codes a readable
 * name. throwOnFailure hands failures to throwSuiteStatusException, which picks the exception
 * type, and Exception::Suite takes its text from status_name. throwHostMissingSuiteException
 * stands apart, as it reports a suite by name and carries no status.
 */
#include "ofx/support/status.h"

#include <new>

namespace OFX {

std::string status_name(OfxStatus status) {
  switch (status) {
    case kOfxStatOK:
      return "kOfxStatOK";
    case kOfxStatFailed:
      return "kOfxStatFailed";
    case kOfxStatErrFatal:
      return "kOfxStatErrFatal";
    case kOfxStatErrUnknown:
      return "kOfxStatErrUnknown";
    case kOfxStatErrMissingHostFeature:
      return "kOfxStatErrMissingHostFeature";
    case kOfxStatErrUnsupported:
      return "kOfxStatErrUnsupported";
    case kOfxStatErrExists:
      return "kOfxStatErrExists";
    case kOfxStatErrFormat:
      return "kOfxStatErrFormat";
    case kOfxStatErrMemory:
      return "kOfxStatErrMemory";
    case kOfxStatErrBadHandle:
      return "kOfxStatErrBadHandle";
    case kOfxStatErrBadIndex:
      return "kOfxStatErrBadIndex";
    case kOfxStatErrValue:
      return "kOfxStatErrValue";
    case kOfxStatReplyYes:
      return "kOfxStatReplyYes";
    case kOfxStatReplyNo:
      return "kOfxStatReplyNo";
    case kOfxStatReplyDefault:
      return "kOfxStatReplyDefault";
  }
  return "kOfxStatUnknown(" + std::to_string(status) + ")";
}

namespace Exception {
// The name is built once, here, so that what() can be noexcept and merely return stored text.
Suite::Suite(OfxStatus status) : status_(status), name_(status_name(status)) {}
}  // namespace Exception

void throwSuiteStatusException(OfxStatus status) {
  // A handler for Exception::Suite does not see this case, so PropertySet's fallback reads do not
  // hide a lack of memory.
  if (status == kOfxStatErrMemory) throw std::bad_alloc();
  throw Exception::Suite(status);
}

void throwOnFailure(OfxStatus status) {
  if (status != kOfxStatOK && status != kOfxStatReplyDefault) throwSuiteStatusException(status);
}

void throwHostMissingSuiteException(const std::string& suite) {
  throw Exception::HostInadequate("the host does not provide the suite " + suite);
}

}  // namespace OFX
