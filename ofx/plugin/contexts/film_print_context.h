#pragma once
// The print stage: print correction (exposure, tonal contrast, colour density, saturation, the
// analogue range limiter) and the yellow/magenta/cyan colour head, whose three filters move
// together while they are ganged. Which groups exist depends on the first mask (bits 5, 6, 13).

#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class FilmPrintContext : public TableContext {
 public:
  FilmPrintContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                   OFX::ImageEffect* effect);

  static const table::Table& table();

  State changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) override;

 private:
  OFX::DoubleParam* yellow_ = nullptr;
  OFX::DoubleParam* magenta_ = nullptr;
  OFX::DoubleParam* cyan_ = nullptr;
  OFX::BooleanParam* gang_ = nullptr;
};

}  // namespace velumbra::ofx
