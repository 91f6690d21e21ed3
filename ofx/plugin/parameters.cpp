/*
 * Declares host parameters on an effect descriptor, one function per kind of control, and hands
 * back the descriptor so the caller can set more on it. The two sliders take an optional page and
 * group and share one helper to attach them, while the choices and the checkbox require both and
 * attach themselves. Controls join their page in the order of the calls, so that order is the
 * layout the page describes.
 */
#include "ofx/plugin/parameters.h"

namespace velumbra::ofx {

namespace {

template <typename Descriptor>
void attach(Descriptor& param, OFX::PageParamDescriptor* page, OFX::GroupParamDescriptor* group) {
  // The group sets where the control nests and the page lists it separately, so either can be left
  // out without affecting the other.
  if (group) param.setParent(*group);
  if (page) page->addChild(param);
}

}  // namespace

OFX::DoubleParamDescriptor* define_slider(OFX::ImageEffectDescriptor& descriptor, const std::string& name,
                                          const std::string& label, const std::string& hint,
                                          OFX::PageParamDescriptor* page, OFX::GroupParamDescriptor* group,
                                          double default_value, double minimum, double maximum, double increment,
                                          bool evaluate_on_change) {
  OFX::DoubleParamDescriptor* param = descriptor.defineDoubleParam(name);
  param->setLabels(label, label, label);
  param->setHint(hint);
  param->setDefault(default_value);
  param->setRange(minimum, maximum);
  param->setIncrement(increment);
  // The range bounds the value and the display range bounds the slider's travel. Both get the same
  // limits, so with 0 to 2 the slider reaches every value the parameter accepts.
  param->setDisplayRange(minimum, maximum);
  // Marks the number as a scale factor, which a host may present in its own way, such as 1.0 as
  // 100%.
  param->setDoubleType(OFX::eDoubleTypeScale);
  // When false, the host stores an edit without asking for a new frame, which suits values that
  // alter no pixels.
  param->setEvaluateOnChange(evaluate_on_change);
  attach(*param, page, group);
  return param;
}

// Works like define_slider but takes no increment and sets no double type, since the value moves
// in whole numbers.
OFX::IntParamDescriptor* define_int_slider(OFX::ImageEffectDescriptor& descriptor, const std::string& name,
                                           const std::string& label, const std::string& hint,
                                           OFX::PageParamDescriptor* page, OFX::GroupParamDescriptor* group,
                                           int default_value, int minimum, int maximum, bool evaluate_on_change) {
  OFX::IntParamDescriptor* param = descriptor.defineIntParam(name);
  param->setLabels(label, label, label);
  param->setHint(hint);
  param->setDefault(default_value);
  param->setRange(minimum, maximum);
  param->setDisplayRange(minimum, maximum);
  param->setEvaluateOnChange(evaluate_on_change);
  attach(*param, page, group);
  return param;
}

// No options are added here, so the list stays empty until the caller fills it through the
// returned descriptor. The default is index 0, whichever option ends up first.
OFX::ChoiceParamDescriptor* define_selector(OFX::ImageEffectDescriptor& descriptor, const std::string& name,
                                            const std::string& label, const std::string& hint,
                                            OFX::PageParamDescriptor& page, OFX::GroupParamDescriptor& group) {
  OFX::ChoiceParamDescriptor* param = descriptor.defineChoiceParam(name);
  param->setAnimates(true);
  param->setEvaluateOnChange(true);
  param->setLabels(label, label, label);
  param->setHint(hint);
  param->setParent(group);
  param->setIsPersistent(false);
  param->setDefault(0);
  page.addChild(*param);
  return param;
}

// Unlike define_selector, this choice cannot be keyframed and gets no default here. Its value is
// an option's string rather than a position, so a caller that wants a certain start value has to
// set it on the returned descriptor.
OFX::StrChoiceParamDescriptor* define_string_selector(OFX::ImageEffectDescriptor& descriptor,
                                                      const std::string& name, const std::string& label,
                                                      const std::string& hint, OFX::PageParamDescriptor& page,
                                                      OFX::GroupParamDescriptor& group) {
  OFX::StrChoiceParamDescriptor* param = descriptor.defineStrChoiceParam(name);
  param->setAnimates(false);
  param->setEvaluateOnChange(true);
  param->setLabels(label, label, label);
  param->setHint(hint);
  param->setParent(group);
  param->setIsPersistent(false);
  page.addChild(*param);
  return param;
}

// The only helper with separate short and long labels. It sets no hint, and a change always asks
// the host for a new render.
OFX::BooleanParamDescriptor* define_checkbox(OFX::ImageEffectDescriptor& descriptor, const std::string& name,
                                             const std::string& label, const std::string& short_label,
                                             const std::string& long_label, bool default_value,
                                             OFX::PageParamDescriptor& page, OFX::GroupParamDescriptor& group) {
  OFX::BooleanParamDescriptor* param = descriptor.defineBooleanParam(name);
  param->setLabels(label, short_label, long_label);
  param->setDefault(default_value);
  param->setEvaluateOnChange(true);
  param->setParent(group);
  page.addChild(*param);
  return param;
}

}  // namespace velumbra::ofx
