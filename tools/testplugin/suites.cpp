/*
 * Asks the host for its seven suites by name and version and keeps the returned tables for the
 * plug-in's later calls.
 */
#include "tools/testplugin/suites.h"

namespace velumbra::testplugin {

bool Suites::fetch() {
  // The plug-in's set_host must have run first.
  if (!host) return false;
  auto get = [this](const char* name, int version) { return host->fetchSuite(host->host, name, version); };
  props = static_cast<const OfxPropertySuiteV1*>(get(kOfxPropertySuite, 1));
  effect = static_cast<const OfxImageEffectSuiteV1*>(get(kOfxImageEffectSuite, 1));
  params = static_cast<const OfxParameterSuiteV1*>(get(kOfxParameterSuite, 1));
  memory = static_cast<const OfxMemorySuiteV1*>(get(kOfxMemorySuite, 1));
  threads = static_cast<const OfxMultiThreadSuiteV1*>(get(kOfxMultiThreadSuite, 1));
  message = static_cast<const OfxMessageSuiteV2*>(get(kOfxMessageSuite, 2));
  interact = static_cast<const OfxInteractSuiteV1*>(get(kOfxInteractSuite, 1));
  // fetchSuite returns null for a suite or version it lacks, so a single gap fails the load.
  return props && effect && params && memory && threads && message && interact;
}

}  // namespace velumbra::testplugin
