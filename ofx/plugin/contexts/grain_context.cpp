#include "ofx/plugin/contexts/grain_context.h"

#include <algorithm>

#include "ofx/plugin/parameters.h"

namespace velumbra::ofx {

GrainContext::GrainContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                           OFX::ImageEffect* effect)
    : EffectContext(first, second, user, effect) {
  if (!effect) return;
  amount_ = fetch_double("grainAmount");
  resolution_factor_ = fetch_double("grainResolutionFactor");
  size_scale_ = fetch_double("grainSizeScale");
  shadows_ = fetch_double("grainShadows");
  midtones_ = fetch_double("grainMidtones");
  highlights_ = fetch_double("grainHighlights");
  color_amount_ = fetch_double("grainColorAmount");
  enabled_ = fetch_boolean("grainEnabled");
  cluster_size_ = fetch_double("grainClusterSize");
  is_clustered_ = fetch_boolean("grainIsClustered");
}

void GrainContext::describe(OFX::PageParamDescriptor& page, OFX::ImageEffectDescriptor& descriptor,
                            OFX::ContextEnum context) {
  EffectContext::describe(page, descriptor, context);
  const State::Grain& defaults = default_state().grain;

  OFX::GroupParamDescriptor* group = descriptor.defineGroupParam("grainGroup");
  group->setLabels("Film Grain", "Film Grain Emulation", "Film Grain Emulation");
  group->setHint("Film Grain");
  group->setIsSecret(false);

  // Doubles: the state's floats widen exactly, and a fixed bound such as 0.4 stays the decimal a
  // user types, which a float-rounded bound would refuse.
  auto slider = [&](const std::string& name, const std::string& label, const std::string& hint, double value,
                    double minimum, double maximum, double increment) {
    return define_slider(descriptor, name, label, hint, &page, group, value, minimum, maximum, increment, true);
  };
  slider("grainSizeScale", "Size", "Apply Grain Size", defaults.scale.value, defaults.scale.min, defaults.scale.max,
         0.01);
  slider("grainAmount", "Amount", "Apply Total Grain Amount", defaults.amount.value, defaults.amount.min,
         defaults.amount.max, 1);
  // The state's range runs from 100 down to 0 (a higher value is a finer grain); hosts take a
  // range as minimum then maximum, so the slider gets the same span in that order.
  const State::Limits& resolution = defaults.resolution_factor;
  slider("grainResolutionFactor", "Film Resolution", "Apply Total Film Resolution", resolution.value,
         std::min(resolution.min, resolution.max), std::max(resolution.min, resolution.max), 0.5);
  slider("grainShadows", "Shadows", "Apply Grain Shadows Amount", defaults.shadows.value, defaults.shadows.min,
         defaults.shadows.max, 1);
  slider("grainMidtones", "Midtones", "Apply Grain Midtones Amount", defaults.midtones.value, defaults.midtones.min,
         defaults.midtones.max, 1);
  slider("grainHighlights", "Highlights", "Apply Grain Highlights Amount", defaults.highlights.value,
         defaults.highlights.min, defaults.highlights.max, 1);
  slider("grainColorAmount", "Chroma", "Apply Grain Chroma Amount", defaults.color.value, defaults.color.min,
         defaults.color.max, 1);
  slider("grainClusterSize", "Uniformity", "Apply Grain Uniformity Amount", defaults.cluster_size, 0.4, 3.0, 0.001)
      ->setIsSecret(true);

  define_checkbox(descriptor, "grainIsClustered", "Clustered", "Clustered", "Clustered", defaults.is_clustered, page,
                  *group)
      ->setIsSecret(true);
  define_checkbox(descriptor, "grainEnabled", "Enable", "Enable", "Enable",
                  defaults.enabled || plugin::group::has(second_mask(), plugin::group::grain), page, *group)
      ->setAnimates(false);
}

State GrainContext::update_state(State state, const OFX::RenderArguments& args) {
  state = EffectContext::update_state(std::move(state), args);
  const double time = args.time;
  State::Grain& grain = state.grain;
  auto read = [time](OFX::DoubleParam* param, float& field) { fold_value(param, time, field); };
  read(amount_, grain.amount.value);
  read(resolution_factor_, grain.resolution_factor.value);
  read(size_scale_, grain.scale.value);
  read(shadows_, grain.shadows.value);
  read(midtones_, grain.midtones.value);
  read(highlights_, grain.highlights.value);
  read(color_amount_, grain.color.value);
  // Without its switch the stage is off, whatever the other values say.
  grain.enabled = enabled_ ? enabled_->getValueAtTime(time) : false;
  read(cluster_size_, grain.cluster_size);
  if (is_clustered_) grain.is_clustered = is_clustered_->getValueAtTime(time);
  return state;
}

}  // namespace velumbra::ofx
