// Built into the button test bundles only: the effect with the export context (and the profile
// contexts, where the build has them) plus a push button "updateButton", which the effect treats
// as a profile download button though no context declares one, so that a test can press it.

#include "ofx/plugin/factory.h"

namespace {

using velumbra::ofx::VelumbraGrainOpenCL_x86_64::v4::Factory;

class ButtonFactory final : public Factory {
 public:
  using Factory::Factory;

  void describeInContext(OFX::ImageEffectDescriptor& descriptor, OFX::ContextEnum context) override {
    Factory::describeInContext(descriptor, context);
    descriptor.definePushButtonParam("updateButton")->setLabels("Update Profiles", "Update Profiles", "Update Profiles");
  }
};

}  // namespace

namespace OFX::Plugin {

void getPluginIDs(PluginFactoryArray& factories) {
  using namespace velumbra::plugin::group;
  static ButtonFactory factory(velumbra::plugin_identifier, velumbra::product_name, velumbra::product_description,
                               shipped_first | input | input_camera | film_profile | export_options, shipped_second);
  factories.push_back(&factory);
}

}  // namespace OFX::Plugin
