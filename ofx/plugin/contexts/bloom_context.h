#pragma once
// The bloom stage: the soft glow that highlights emit into their neighbourhood.

#include "ofx/plugin/contexts/mask_mode.h"
#include "ofx/plugin/table_context.h"

namespace velumbra::ofx {

class BloomContext : public TableContext {
 public:
  BloomContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
               OFX::ImageEffect* effect);

  static const table::Table& table();

  State changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) override;

 private:
  MaskModeFollower mask_mode_;
};

}  // namespace velumbra::ofx
