#pragma once
// The expand stage: black and white points, stretched per channel or on luma.

#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class FilmExpandContext : public TableContext {
 public:
  FilmExpandContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                    OFX::ImageEffect* effect);

  static const table::Table& table();

  State update_state(State state, const OFX::RenderArguments& args) override;
};

}  // namespace velumbra::ofx
