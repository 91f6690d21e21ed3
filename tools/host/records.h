#pragma once
// What the host keeps of a plug-in's traffic: messages for the user, refused calls, and (on request)
// a trace of every suite call.

#include <string>

#include "ofxCore.h"

namespace velumbra::host {

// A message posted through the message suite.
struct Message {
  std::string type;  // kOfxMessageError, kOfxMessageWarning, ...
  std::string id;
  std::string text;
  bool persistent = false;
  const void* effect = nullptr;  // the handle the plug-in named, null when none
};

// A call the host refused, or a rule the plug-in broke: what a careful host would reject.
struct Misuse {
  std::string function;  // suite function or action ("propSetInt", "clipReleaseImage")
  OfxStatus status = kOfxStatOK;
  std::string object;  // "effect descriptor", "parameter 'gain'", ...
  std::string name;    // property, parameter, clip or suite name
  std::string detail;
  // The C API's only way to ask whether a parameter or property exists is to fetch it and see it
  // fail; such refusals (paramGetHandle, propGetDimension) are marked, so tests can tell a probe from
  // a broken fetch, which the plug-in's later calls then show.
  bool probe = false;
};

// One suite call, recorded when the host's tracing is on.
struct Call {
  std::string function;
  std::string object;
  std::string name;
};

std::string to_string(const Message& message);
std::string to_string(const Misuse& misuse);

// The standard name of a status ("kOfxStatErrUnknown"), or its number.
std::string status_name(OfxStatus status);

}  // namespace velumbra::host
