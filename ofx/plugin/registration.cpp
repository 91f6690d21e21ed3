// The plug-in's registration: the support library asks for the factories on the host's first
// call and routes every action of the one effect to this factory.

#include "ofx/plugin/factory.h"

namespace OFX::Plugin {

void getPluginIDs(PluginFactoryArray& factories) {
  using velumbra::ofx::VelumbraGrainOpenCL_x86_64::v4::Factory;
  static Factory factory(velumbra::plugin_identifier, velumbra::product_name, velumbra::product_description,
                         velumbra::plugin::group::shipped_first, velumbra::plugin::group::shipped_second);
  factories.push_back(&factory);
}

}  // namespace OFX::Plugin
