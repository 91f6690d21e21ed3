// Registration and the exported entry points, without a host.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "ofx/support/support.h"

namespace {

// Counts calls to getPluginIDs(), so a test can tell whether the plug-in list is built again.
int registrations = 0;

// The least a factory needs to be registered. No test here creates an instance, so
// createInstance() can return null.
class TestFactory : public OFX::PluginFactoryHelper<TestFactory> {
 public:
  TestFactory() : PluginFactoryHelper("org.velumbra.test.registration", 2, 7) {}
  void describe(OFX::ImageEffectDescriptor&) override {}
  void describeInContext(OFX::ImageEffectDescriptor&, OFX::ContextEnum) override {}
  OFX::ImageEffect* createInstance(OfxImageEffectHandle, OFX::ContextEnum) override { return nullptr; }
};

}  // namespace

void OFX::Plugin::getPluginIDs(PluginFactoryArray& factories) {
  ++registrations;
  // The registered pointer outlives the call, so the factory must be static.
  static TestFactory factory;
  factories.push_back(&factory);
}

namespace {

TEST(Registration, AsksThePlugInOnceAndDescribesItsFactory) {
  EXPECT_EQ(OfxGetNumberOfPlugins(), 1);
  OfxPlugin* plugin = OfxGetPlugin(0);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(OfxGetPlugin(0), plugin) << "the host keeps the pointer, so it must stay the same";
  // Three entry point calls have been made by now, yet the factories were asked for once.
  EXPECT_EQ(registrations, 1);

  EXPECT_STREQ(plugin->pluginApi, kOfxImageEffectPluginApi);
  EXPECT_EQ(plugin->apiVersion, 1);
  EXPECT_STREQ(plugin->pluginIdentifier, "org.velumbra.test.registration");
  EXPECT_EQ(plugin->pluginVersionMajor, 2u);
  EXPECT_EQ(plugin->pluginVersionMinor, 7u);
  EXPECT_NE(plugin->setHost, nullptr);
  EXPECT_NE(plugin->mainEntry, nullptr);

  // With one plug-in, index 0 is the only valid one; one past the end and a negative index both
  // give null.
  EXPECT_EQ(OfxGetPlugin(1), nullptr);
  EXPECT_EQ(OfxGetPlugin(-1), nullptr);
}

TEST(Registration, FactoryHelperFormsAUniqueIdFromIdAndVersion) {
  // A separate local object, not the registered one: the identifiers depend on the constructor
  // arguments, and mainEntry belongs to the class.
  TestFactory factory;
  EXPECT_EQ(factory.getID(), "org.velumbra.test.registration");
  EXPECT_EQ(factory.getUID(), "org.velumbra.test.registration-2.7");
  EXPECT_EQ(factory.getMainEntry(), &TestFactory::mainEntry);
}

TEST(Registration, EntryPointsAreExportedUnderTheirCNames) {
  // A host finds them with dlsym; a C++-mangled or hidden symbol would not be found.
  void* self = dlopen(nullptr, RTLD_NOW);
  // A null file name opens the running program itself, where dlsym sees only exported symbols.
  ASSERT_NE(self, nullptr);
  EXPECT_NE(dlsym(self, "OfxGetNumberOfPlugins"), nullptr);
  EXPECT_NE(dlsym(self, "OfxGetPlugin"), nullptr);
  dlclose(self);
}

// No test here calls setHost, and this one depends on that. The failure must come back as a
// status, even for a null action name.
TEST(Registration, ActionsBeforeTheHostIsKnownFailWithoutThrowing) {
  OfxPlugin* plugin = OfxGetPlugin(0);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->mainEntry(kOfxActionLoad, nullptr, nullptr, nullptr), kOfxStatFailed);
  EXPECT_EQ(plugin->mainEntry(nullptr, nullptr, nullptr, nullptr), kOfxStatFailed);
}

}  // namespace
