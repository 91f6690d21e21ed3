#pragma once
// The overall strength of the film look: how much of the finished frame is blended over the
// untouched source.

#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class OutputContext : public TableContext {
 public:
  OutputContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                OFX::ImageEffect* effect);

  static const table::Table& table();

  State update_state(State state, const OFX::RenderArguments& args) override;
};

}  // namespace velumbra::ofx
