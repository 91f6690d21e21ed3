#include "ofx/plugin/contexts/film_print_context.h"

#include "ofx/plugin/parameters.h"

namespace velumbra::ofx {

namespace {

using plugin::group::has;

constexpr plugin::Group print_bits = plugin::group::print_correction | plugin::group::film_breath;
constexpr plugin::Group color_head_bits = plugin::group::color_head | plugin::group::film_breath;

}  // namespace

FilmPrintContext::FilmPrintContext(plugin::Group first, plugin::Group second,
                                   const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect)
    : EffectContext(first, second, user, effect) {
  if (!effect) return;
  exposure_ = fetch_double("printCorrectionExposure");
  contrast_ = fetch_double("printCorrectionContrast");
  color_density_ = fetch_double("printCorrectionColorDensity");
  saturation_ = fetch_double("printCorrectionSaturation");
  film_emulation_ = fetch_boolean("printCorrectionFilmEmulation");
  print_enabled_ = fetch_boolean("printCorrectionEnabled");
  yellow_ = fetch_double("slideColorHeadYellow");
  magenta_ = fetch_double("slideColorHeadMagenta");
  cyan_ = fetch_double("slideColorHeadCyan");
  preserve_exposure_ = fetch_double("colorHeadPreserveExposure");
  impact_ = fetch_double("colorHeadImpact");
  color_head_enabled_ = fetch_boolean("colorHeadEnabled");
  gang_ = fetch_boolean("colorHeadGang");
}

void FilmPrintContext::describe(OFX::PageParamDescriptor& page, OFX::ImageEffectDescriptor& descriptor,
                                OFX::ContextEnum context) {
  EffectContext::describe(page, descriptor, context);
  if (has(first_mask(), print_bits)) describe_print_correction(page, descriptor);
  if (has(first_mask(), color_head_bits)) describe_color_head(page, descriptor);
}

void FilmPrintContext::describe_print_correction(OFX::PageParamDescriptor& page,
                                                 OFX::ImageEffectDescriptor& descriptor) {
  const State::Print& defaults = default_state().print;
  OFX::GroupParamDescriptor* group = descriptor.defineGroupParam("printCorrectionGroup");
  group->setLabels("Print", "Print", "Print");
  group->setHint("Print Options");

  auto slider = [&](const std::string& name, const std::string& label, const std::string& hint, double value,
                    double minimum, double maximum, double increment) {
    define_slider(descriptor, name, label, hint, &page, group, value, minimum, maximum, increment, true);
  };
  slider("printCorrectionExposure", "Exposure (Ev)", "Apply film positive slide Exposure correction", defaults.exposure,
         -3, 3, 0.01);
  slider("printCorrectionContrast", "Tonal Contrast", "Apply film positive slide Contrast correction",
         defaults.tonal_contrast.value, defaults.tonal_contrast.min, defaults.tonal_contrast.max, 1);
  slider("printCorrectionColorDensity", "Color Density", "Apply film positive slide Color Density correction",
         defaults.color_density.value, defaults.color_density.min, defaults.color_density.max, 1);
  slider("printCorrectionSaturation", "Saturation", "Apply film saturation correction", defaults.saturation.value,
         defaults.saturation.min, defaults.saturation.max, 1);
  define_checkbox(descriptor, "printCorrectionFilmEmulation", "Analogue Range Limiter", "Analogue Range Limiter",
                  "Analogue Range Limiter", defaults.print_film_emulation, page, *group)
      ->setAnimates(false);
  define_checkbox(descriptor, "printCorrectionEnabled", "Enable", "Enable", "Enable", defaults.enabled, page, *group)
      ->setAnimates(false);
  // Hidden after its children exist: with only the film breath bit the values still travel.
  group->setIsSecret(!has(first_mask(), plugin::group::print_correction));
}

void FilmPrintContext::describe_color_head(OFX::PageParamDescriptor& page, OFX::ImageEffectDescriptor& descriptor) {
  const State::ColorHead& defaults = default_state().print.color_head;
  OFX::GroupParamDescriptor* group = descriptor.defineGroupParam("colorHeadGroup");
  group->setLabels("Color Head", "YMC CH", "Color Head");
  group->setHint("YMC Color Head");

  auto slider = [&](const std::string& name, const std::string& label, const std::string& hint,
                    const State::Limits& limits) {
    define_slider(descriptor, name, label, hint, &page, group, limits.value, limits.min, limits.max, 1, true);
  };
  slider("slideColorHeadYellow", "Yellow - Blue", "Apply Yellow Filter", defaults.yellow);
  slider("slideColorHeadMagenta", "Magenta - Green", "Apply Magenta Filter", defaults.magenta);
  slider("slideColorHeadCyan", "Cyan - Red", "Apply Cyan Filter", defaults.cyan);
  define_checkbox(descriptor, "colorHeadGang", "Gang", "Gang", "Gang Filters", defaults.colors_gang, page, *group)
      ->setAnimates(false);
  slider("colorHeadPreserveExposure", "Preserve Exposure", "Preserve Exposure", defaults.preserve_exposure);
  slider("colorHeadImpact", "Impact", "CH Impact", defaults.blending.opacity);
  define_checkbox(descriptor, "colorHeadEnabled", "Enable", "Enable", "Enable Color Head",
                  defaults.enabled || has(second_mask(), plugin::group::color_head), page, *group);
  group->setIsSecret(!has(first_mask(), plugin::group::color_head));
}

void FilmPrintContext::set_filters(OFX::DoubleParam* leader, double value) {
  for (OFX::DoubleParam* filter : {yellow_, magenta_, cyan_}) {
    if (filter && filter != leader) filter->setValue(value);
  }
}

State FilmPrintContext::changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) {
  // Only user edits move the ganged filters; the followers' own change reports arrive as plug-in
  // edits and stop here, so the gang cannot cascade.
  if (args.reason == OFX::eChangeUserEdit) {
    const bool ganged = gang_ && gang_->getValue();
    if (ganged) {
      const State::ColorHead& defaults = default_state().print.color_head;
      if (name == "colorHeadGang") {
        if (yellow_) yellow_->setValue(defaults.yellow.value);
        if (magenta_) magenta_->setValue(defaults.magenta.value);
        if (cyan_) cyan_->setValue(defaults.cyan.value);
      } else if (name == "slideColorHeadYellow" && yellow_) {
        set_filters(yellow_, yellow_->getValueAtTime(args.time));
      } else if (name == "slideColorHeadMagenta" && magenta_) {
        set_filters(magenta_, magenta_->getValueAtTime(args.time));
      } else if (name == "slideColorHeadCyan" && cyan_) {
        set_filters(cyan_, cyan_->getValueAtTime(args.time));
      }
    }
  }
  return EffectContext::changed_param(std::move(state), args, name);
}

State FilmPrintContext::update_state(State state, const OFX::RenderArguments& args) {
  state = EffectContext::update_state(std::move(state), args);
  const double time = args.time;
  State::Print& print = state.print;
  State::ColorHead& head = print.color_head;
  auto read = [time](OFX::DoubleParam* param, float& field) { fold_value(param, time, field); };
  read(exposure_, print.exposure);
  read(contrast_, print.tonal_contrast.value);
  read(color_density_, print.color_density.value);
  read(saturation_, print.saturation.value);
  // Switches are read as they stand now, not at the render time.
  print.print_film_emulation = film_emulation_ ? film_emulation_->getValue() : false;
  print.enabled = print_enabled_ ? print_enabled_->getValue() : false;
  read(preserve_exposure_, head.preserve_exposure.value);
  read(impact_, head.blending.opacity.value);
  if (color_head_enabled_) head.enabled = color_head_enabled_->getValue();
  if (gang_) head.colors_gang = gang_->getValue();
  read(yellow_, head.yellow.value);
  read(magenta_, head.magenta.value);
  read(cyan_, head.cyan.value);
  return state;
}

}  // namespace velumbra::ofx
