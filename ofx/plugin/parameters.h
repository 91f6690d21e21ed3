#pragma once
// The parameter-declaration helpers through which every context declares its host parameters
// with one fixed set of properties.

#include <string>

#include "ofx/support/support.h"

namespace velumbra::ofx {

// The parameter-declaration helpers. Each declares one parameter, sets the listed properties and
// returns the descriptor (owned by the support library). The label serves as label, short label
// and long label. A null page or group is skipped.
OFX::DoubleParamDescriptor* define_slider(OFX::ImageEffectDescriptor& descriptor, const std::string& name,
                                          const std::string& label, const std::string& hint,
                                          OFX::PageParamDescriptor* page, OFX::GroupParamDescriptor* group,
                                          double default_value, double minimum, double maximum, double increment,
                                          bool evaluate_on_change);
OFX::IntParamDescriptor* define_int_slider(OFX::ImageEffectDescriptor& descriptor, const std::string& name,
                                           const std::string& label, const std::string& hint,
                                           OFX::PageParamDescriptor* page, OFX::GroupParamDescriptor* group,
                                           int default_value, int minimum, int maximum, bool evaluate_on_change);
// Choices are not persistent: their lists are rebuilt from what the host does save.
OFX::ChoiceParamDescriptor* define_selector(OFX::ImageEffectDescriptor& descriptor, const std::string& name,
                                            const std::string& label, const std::string& hint,
                                            OFX::PageParamDescriptor& page, OFX::GroupParamDescriptor& group);
OFX::StrChoiceParamDescriptor* define_string_selector(OFX::ImageEffectDescriptor& descriptor,
                                                      const std::string& name, const std::string& label,
                                                      const std::string& hint, OFX::PageParamDescriptor& page,
                                                      OFX::GroupParamDescriptor& group);

// A checkbox with its three labels, default, evaluate-on-change, parent group, added to the page.
OFX::BooleanParamDescriptor* define_checkbox(OFX::ImageEffectDescriptor& descriptor, const std::string& name,
                                             const std::string& label, const std::string& short_label,
                                             const std::string& long_label, bool default_value,
                                             OFX::PageParamDescriptor& page, OFX::GroupParamDescriptor& group);

}  // namespace velumbra::ofx
