#pragma once
// The false-colour exposure check: one switch that shows the frame's levels as coloured zones.
// It reaches the state on every edit as well as at every render, so the instance's state follows
// the switch before the next frame.

#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class FalseColorContext : public TableContext {
 public:
  FalseColorContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                    OFX::ImageEffect* effect);

  static const table::Table& table();

  State changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) override;
};

}  // namespace velumbra::ofx
