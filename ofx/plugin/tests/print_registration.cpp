// Built into the print test bundle only: registers the effect with the print-correction and
// colour-head groups declared and shown, which the shipped masks leave out.

#include "ofx/plugin/factory.h"

namespace OFX::Plugin {

void getPluginIDs(PluginFactoryArray& factories) {
  using velumbra::ofx::VelumbraGrainMetal_arm64::v4::Factory;
  using namespace velumbra::plugin::group;
  static Factory factory(velumbra::plugin_identifier, velumbra::product_name, velumbra::product_description,
                         shipped_first | print_correction | color_head, shipped_second);
  factories.push_back(&factory);
}

}  // namespace OFX::Plugin
