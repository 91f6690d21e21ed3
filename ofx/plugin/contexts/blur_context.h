#pragma once
// The blur-only mode: three per-channel radii and their switches. While this context exists the
// frame takes the blur-only road; the radii move together while they are ganged.

#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class BlurContext : public TableContext {
 public:
  BlurContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
              OFX::ImageEffect* effect);

  static const table::Table& table();

  State changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) override;

 private:
  OFX::DoubleParam* red_ = nullptr;
  OFX::DoubleParam* green_ = nullptr;
  OFX::DoubleParam* blue_ = nullptr;
  OFX::BooleanParam* gang_ = nullptr;
};

}  // namespace velumbra::ofx
