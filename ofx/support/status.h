#pragma once
// Failures of host calls, carried as C++ exceptions inside the plug-in and turned back into
// OpenFX status codes at every C entry point (see entry_guard.h).

#include <stdexcept>
#include <string>

#include "ofx/api/ofxCore.h"

namespace OFX {

// The symbolic name of a status code ("kOfxStatErrValue"); "kOfxStatUnknown(<n>)" for a code
// the standard does not define.
std::string status_name(OfxStatus status);

namespace Exception {

// A host suite call returned a failure status. what() is the status name, so a handler that
// reports what() to the user shows which status came back.
class Suite : public std::exception {
 public:
  explicit Suite(OfxStatus status);
  OfxStatus status() const noexcept { return status_; }
  const char* what() const noexcept override { return name_.c_str(); }

 private:
  OfxStatus status_;
  std::string name_;
};

// The host lacks a suite the library cannot work without.
class HostInadequate : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A parameter or clip was fetched under the wrong kind, e.g. a boolean fetched as a double.
class TypeRequest : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace Exception

// Raises the exception that stands for a failure status: std::bad_alloc for kOfxStatErrMemory,
// Exception::Suite for every other code.
[[noreturn]] void throwSuiteStatusException(OfxStatus status);

// Raises for a failure status and returns for kOfxStatOK and kOfxStatReplyDefault.
void throwOnFailure(OfxStatus status);

[[noreturn]] void throwHostMissingSuiteException(const std::string& suite);

}  // namespace OFX
