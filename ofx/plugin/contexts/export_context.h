#pragma once
// The LUT export options: the size of the exported 3D LUT, whether the input colour transform is
// left out of it, and the button that starts the external LUT generator (the effect instance
// answers the press). The options reach only the preset the generator reads, never a frame.

#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class ExportContext : public TableContext {
 public:
  ExportContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                OFX::ImageEffect* effect);

  static const table::Table& table();

  State update_state(State state, const OFX::RenderArguments& args) override;
};

}  // namespace velumbra::ofx
