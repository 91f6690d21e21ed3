#pragma once
// The vignette: exposure outside a round shape (size, feather, aspect ratio) about a centre the
// user drags in the viewer (position_overlay.h), and the flag that says a drag is under way.

#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class VignetteContext : public TableContext {
 public:
  VignetteContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                  OFX::ImageEffect* effect);

  static const table::Table& table();

  State update_state(State state, const OFX::RenderArguments& args) override;
};

}  // namespace velumbra::ofx
