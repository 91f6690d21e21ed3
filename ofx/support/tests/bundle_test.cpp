// The probe bundle as a host first sees it: a module whose two C entry points are exported, even
// though they come from a static library the effect only links.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "ofx/api/ofxCore.h"
#include "ofx/api/ofxImageEffect.h"
#include "ofx/support/tests/probe/names.h"

namespace {

TEST(ProbeBundle, ExportsTheEntryPointsAndOneImageEffect) {
  void* module = dlopen(PROBE_BINARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto count = reinterpret_cast<OfxGetNumberOfPluginsFunc>(dlsym(module, "OfxGetNumberOfPlugins"));
  auto get = reinterpret_cast<OfxGetPluginFunc>(dlsym(module, "OfxGetPlugin"));
  ASSERT_NE(count, nullptr);
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(count(), 1);
  OfxPlugin* plugin = get(0);
  ASSERT_NE(plugin, nullptr);
  EXPECT_STREQ(plugin->pluginIdentifier, probe::kId);
  EXPECT_STREQ(plugin->pluginApi, kOfxImageEffectPluginApi);
  // Nothing else of the library leaks into the module's interface.
  EXPECT_EQ(dlsym(module, "_ZN3OFX25throwSuiteStatusExceptionEi"), nullptr);
  dlclose(module);
}

}  // namespace
