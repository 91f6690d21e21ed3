#pragma once
// The halation stage: the red glow bright areas spread into their surroundings. The source limiter
// and the background gain stay ordered while the user edits them; "Blue Comp." is shown and read
// only with its own bit of the first mask.

#include "ofx/plugin/contexts/mask_mode.h"
#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class HalationContext : public TableContext {
 public:
  HalationContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                  OFX::ImageEffect* effect);

  static const table::Table& table();

  State changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) override;

 private:
  OFX::DoubleParam* limiter_ = nullptr;
  OFX::DoubleParam* gain_ = nullptr;
  MaskModeFollower mask_mode_;
};

}  // namespace velumbra::ofx
