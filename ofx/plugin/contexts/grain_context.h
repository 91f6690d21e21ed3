#pragma once
// The film grain controls: the "grainGroup" parameters, folded into the grain record of the state.

#include "ofx/plugin/effect_context.h"

namespace velumbra::ofx {

class GrainContext : public EffectContext {
 public:
  GrainContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
               OFX::ImageEffect* effect);

  void describe(OFX::PageParamDescriptor& page, OFX::ImageEffectDescriptor& descriptor,
                OFX::ContextEnum context) override;
  State update_state(State state, const OFX::RenderArguments& args) override;

 private:
  OFX::DoubleParam* amount_ = nullptr;
  OFX::DoubleParam* size_scale_ = nullptr;
  OFX::DoubleParam* resolution_factor_ = nullptr;
  OFX::DoubleParam* shadows_ = nullptr;
  OFX::DoubleParam* midtones_ = nullptr;
  OFX::DoubleParam* highlights_ = nullptr;
  OFX::DoubleParam* color_amount_ = nullptr;
  OFX::DoubleParam* cluster_size_ = nullptr;
  OFX::BooleanParam* enabled_ = nullptr;
  OFX::BooleanParam* is_clustered_ = nullptr;
};

}  // namespace velumbra::ofx
