#pragma once
// Failures on request: VELUMBRA_PROBE_FAIL="<action>:<kind>" makes the named action of the probe
// effect throw the named kind of exception, so a test can check what status the host gets back.

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "ofx/support/status.h"

namespace probe {

inline void fail_if_asked(const std::string& action) {
  const char* request = std::getenv("VELUMBRA_PROBE_FAIL");
  if (!request) return;
  const std::string r = request;
  const auto colon = r.find(':');
  if (colon == std::string::npos || r.substr(0, colon) != action) return;
  const std::string kind = r.substr(colon + 1);
  if (kind == "unsupported") OFX::throwSuiteStatusException(kOfxStatErrUnsupported);
  if (kind == "value") OFX::throwSuiteStatusException(kOfxStatErrValue);
  if (kind == "memory") OFX::throwSuiteStatusException(kOfxStatErrMemory);
  if (kind == "bad_alloc") throw std::bad_alloc();
  if (kind == "runtime") throw std::runtime_error("probe failure in " + action);
  if (kind == "other") throw 42;  // not a std::exception
}

}  // namespace probe
