// Built into the test bundles only: registers the effect with the masks the bundle is compiled
// with (VELUMBRA_TEST_FIRST_MASK, and VELUMBRA_TEST_SECOND_MASK when given, ORs of the named bits),
// to show contexts and Enable defaults that the shipped masks leave out.

#include "ofx/plugin/factory.h"

#ifndef VELUMBRA_TEST_SECOND_MASK
#define VELUMBRA_TEST_SECOND_MASK shipped_second
#endif

namespace OFX::Plugin {

void getPluginIDs(PluginFactoryArray& factories) {
  using velumbra::ofx::VelumbraGrainOpenCL_x86_64::v4::Factory;
  using namespace velumbra::plugin::group;
  static Factory factory(velumbra::plugin_identifier, velumbra::product_name, velumbra::product_description,
                         VELUMBRA_TEST_FIRST_MASK, VELUMBRA_TEST_SECOND_MASK);
  factories.push_back(&factory);
}

}  // namespace OFX::Plugin
