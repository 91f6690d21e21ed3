// An effect that breaks one rule of each kind a careful host rejects, so the host's tests can check that
// every one is refused with the standard status and recorded.

#include <cstring>
#include <initializer_list>

#include "tools/testplugin/plugins.h"

namespace velumbra::testplugin {

namespace {

Suites suites;

OfxStatus describe(OfxImageEffectHandle effect) {
  OfxPropertySetHandle p;
  suites.effect->getPropertySet(effect, &p);
  suites.props->propSetString(p, kOfxPropLabel, 0, "Velumbra Test Misuse");
  suites.props->propSetString(p, kOfxImageEffectPropSupportedContexts, 0, kOfxImageEffectContextFilter);
  suites.props->propSetString(p, kOfxImageEffectPropSupportedPixelDepths, 0, kOfxBitDepthFloat);
  return kOfxStatOK;
}

OfxStatus describe_in_context(OfxImageEffectHandle effect) {
  OfxPropertySetHandle p;
  suites.effect->getPropertySet(effect, &p);
  for (const char* name : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
    OfxPropertySetHandle clip;
    suites.effect->clipDefine(effect, name, &clip);
    suites.props->propSetString(clip, kOfxImageEffectPropSupportedComponents, 0, kOfxImageComponentRGBA);
  }
  OfxParamSetHandle set;
  suites.effect->getParamSet(effect, &set);
  OfxPropertySetHandle gain;
  suites.params->paramDefine(set, kOfxParamTypeDouble, "gain", &gain);

  // Each line below is refused by a careful host.
  suites.props->propSetInt(p, "OfxImageEffectPropNoSuchThing", 0, 1);           // unknown property
  suites.props->propSetString(p, kOfxImageEffectPropSupportsTiles, 0, "false");  // wrong type
  suites.props->propSetDouble(gain, kOfxParamPropDefault, 1, 2.0);                // index beyond dimension 1
  OfxParamHandle param;
  suites.params->paramGetHandle(set, "gian", &param, nullptr);                   // never defined
  suites.params->paramDefine(set, kOfxParamTypeDouble, "gain", nullptr);         // defined twice
  suites.props->propSetString(suites.host->host, kOfxPropName, 0, "hijacked");   // read-only host property
  suites.host->fetchSuite(suites.host->host, kOfxParameterSuite, 99);             // no such version
  return kOfxStatOK;
}

OfxStatus main_entry(const char* action, const void* handle, OfxPropertySetHandle, OfxPropertySetHandle) {
  auto effect = reinterpret_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
  if (std::strcmp(action, kOfxActionLoad) == 0) return suites.fetch() ? kOfxStatOK : kOfxStatErrMissingHostFeature;
  if (std::strcmp(action, kOfxActionDescribe) == 0) return describe(effect);
  if (std::strcmp(action, kOfxImageEffectActionDescribeInContext) == 0) return describe_in_context(effect);
  return kOfxStatReplyDefault;
}

void set_host(OfxHost* host) { suites.host = host; }

}  // namespace

OfxPlugin misuse_plugin = {
    kOfxImageEffectPluginApi, kOfxImageEffectPluginApiVersion, "org.velumbra.test.misuse", 1, 0, set_host, main_entry,
};

}  // namespace velumbra::testplugin
