#pragma once
// The print stage: print correction (exposure, tonal contrast, colour density, saturation, the
// analogue range limiter) and the yellow/magenta/cyan colour head, whose three filters move
// together while they are ganged. Which groups exist depends on the first mask (bits 5, 6, 13).

#include "ofx/plugin/effect_context.h"

namespace velumbra::ofx {

class FilmPrintContext : public EffectContext {
 public:
  FilmPrintContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                   OFX::ImageEffect* effect);

  void describe(OFX::PageParamDescriptor& page, OFX::ImageEffectDescriptor& descriptor,
                OFX::ContextEnum context) override;
  State changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) override;
  State update_state(State state, const OFX::RenderArguments& args) override;

 private:
  void describe_print_correction(OFX::PageParamDescriptor& page, OFX::ImageEffectDescriptor& descriptor);
  void describe_color_head(OFX::PageParamDescriptor& page, OFX::ImageEffectDescriptor& descriptor);
  void set_filters(OFX::DoubleParam* leader, double value);

  OFX::DoubleParam* exposure_ = nullptr;
  OFX::DoubleParam* contrast_ = nullptr;
  OFX::DoubleParam* color_density_ = nullptr;
  OFX::DoubleParam* saturation_ = nullptr;
  OFX::BooleanParam* film_emulation_ = nullptr;
  OFX::BooleanParam* print_enabled_ = nullptr;
  OFX::DoubleParam* yellow_ = nullptr;
  OFX::DoubleParam* magenta_ = nullptr;
  OFX::DoubleParam* cyan_ = nullptr;
  OFX::DoubleParam* preserve_exposure_ = nullptr;
  OFX::DoubleParam* impact_ = nullptr;
  OFX::BooleanParam* color_head_enabled_ = nullptr;
  OFX::BooleanParam* gang_ = nullptr;
};

}  // namespace velumbra::ofx
