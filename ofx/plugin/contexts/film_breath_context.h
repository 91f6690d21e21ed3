#pragma once
// Film breath: the amplitudes, period and strength of the slow random drift of the print's
// exposure, contrast and colour, which the state processor turns into per-frame offsets.

#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class FilmBreathContext : public TableContext {
 public:
  FilmBreathContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                    OFX::ImageEffect* effect);

  static const table::Table& table();
};

}  // namespace velumbra::ofx
