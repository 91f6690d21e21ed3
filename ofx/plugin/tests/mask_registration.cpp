// Built into the test bundles only: registers the effect with the masks the bundle is compiled
// with (VELUMBRA_TEST_FIRST_MASK, and VELUMBRA_TEST_SECOND_MASK when given, ORs of the named bits),
// to show contexts and Enable defaults that the shipped masks leave out. With
// VELUMBRA_TEST_UPDATE_BUTTON it also declares a push button "updateButton", which the effect
// treats as a profile download button though no context declares one, so that a test can press it.

#include "ofx/plugin/factory.h"

#ifndef VELUMBRA_TEST_SECOND_MASK
#define VELUMBRA_TEST_SECOND_MASK shipped_second
#endif

namespace {

using velumbra::ofx::VelumbraGrainOpenCL_x86_64::v4::Factory;

#ifdef VELUMBRA_TEST_UPDATE_BUTTON
class TestFactory final : public Factory {
 public:
  using Factory::Factory;

  void describeInContext(OFX::ImageEffectDescriptor& descriptor, OFX::ContextEnum context) override {
    Factory::describeInContext(descriptor, context);
    descriptor.definePushButtonParam("updateButton")->setLabels("Update Profiles", "Update Profiles", "Update Profiles");
  }
};
#else
using TestFactory = Factory;
#endif

}  // namespace

namespace OFX::Plugin {

void getPluginIDs(PluginFactoryArray& factories) {
  using namespace velumbra::plugin::group;
  static TestFactory factory(velumbra::plugin_identifier, velumbra::product_name, velumbra::product_description,
                             VELUMBRA_TEST_FIRST_MASK, VELUMBRA_TEST_SECOND_MASK);
  factories.push_back(&factory);
}

}  // namespace OFX::Plugin
