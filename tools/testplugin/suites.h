#pragma once
// The host's suites as the test plug-ins fetch them in their load action.

#include "ofxCore.h"
#include "ofxGPURender.h"
#include "ofxImageEffect.h"
#include "ofxInteract.h"
#include "ofxMemory.h"
#include "ofxMessage.h"
#include "ofxMultiThread.h"
#include "ofxParam.h"
#include "ofxProperty.h"

namespace velumbra::testplugin {

struct Suites {
  OfxHost* host = nullptr;
  const OfxPropertySuiteV1* props = nullptr;
  const OfxImageEffectSuiteV1* effect = nullptr;
  const OfxParameterSuiteV1* params = nullptr;
  const OfxMemorySuiteV1* memory = nullptr;
  const OfxMultiThreadSuiteV1* threads = nullptr;
  const OfxMessageSuiteV2* message = nullptr;
  const OfxInteractSuiteV1* interact = nullptr;

  // False when the host lacks one of them.
  bool fetch();
};

}  // namespace velumbra::testplugin
