#pragma once
// The film grain controls: the "grainGroup" parameters, folded into the grain record of the state.

#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class GrainContext : public TableContext {
 public:
  GrainContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
               OFX::ImageEffect* effect);

  static const table::Table& table();
};

}  // namespace velumbra::ofx
