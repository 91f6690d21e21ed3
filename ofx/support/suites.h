#pragma once
// The host and its suites, as handed to the plug-in by setHost and fetched in the load action.
// They are process-wide because the host hands them over once for the whole module; they are
// written before any describe or instance action and only read afterwards.

#include "ofx/api/ofxCore.h"
#include "ofx/api/ofxImageEffect.h"
#include "ofx/api/ofxInteract.h"
#include "ofx/api/ofxMemory.h"
#include "ofx/api/ofxMessage.h"
#include "ofx/api/ofxParam.h"
#include "ofx/api/ofxProperty.h"

namespace OFX::Private {

struct Suites {
  OfxHost* host = nullptr;
  const OfxPropertySuiteV1* property = nullptr;
  const OfxImageEffectSuiteV1* effect = nullptr;
  const OfxParameterSuiteV1* param = nullptr;
  const OfxMessageSuiteV1* message = nullptr;
  const OfxMessageSuiteV2* message2 = nullptr;   // optional: persistent messages
  const OfxInteractSuiteV1* interact = nullptr;  // optional: hosts without overlays
  const OfxMemorySuiteV1* memory = nullptr;      // optional
};

// The suites of the host; throws Exception::HostInadequate before the load action fetched them.
const Suites& suites();
// The same, or null before the load action; for destructors, which must not throw.
const Suites* suites_or_null() noexcept;

void set_host(OfxHost* host);
// Fetches every suite; throws Exception::HostInadequate when a required one is missing.
void load_suites();
void unload_suites();

}  // namespace OFX::Private
