// Built into the print test bundles only: registers the effect with the first mask the bundle is
// compiled with (VELUMBRA_TEST_FIRST_MASK, an OR of the named bits), to show the film print context's groups, which the
// shipped mask leaves out.

#include "ofx/plugin/factory.h"

namespace OFX::Plugin {

void getPluginIDs(PluginFactoryArray& factories) {
  using velumbra::ofx::VelumbraGrainOpenCL_x86_64::v4::Factory;
  using namespace velumbra::plugin::group;
  static Factory factory(velumbra::plugin_identifier, velumbra::product_name, velumbra::product_description,
                         VELUMBRA_TEST_FIRST_MASK, shipped_second);
  factories.push_back(&factory);
}

}  // namespace OFX::Plugin
