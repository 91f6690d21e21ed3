#include "ofx/support/param_properties.h"

#include "ofx/api/ofxParam.h"

namespace OFX::Private {

void setLabels(const PropertySet& props, const std::string& label, const std::string& shortLabel,
               const std::string& longLabel) {
  props.setString(kOfxPropLabel, label);
  props.setString(kOfxPropShortLabel, shortLabel);
  props.setString(kOfxPropLongLabel, longLabel);
}

void setDoublePair(const PropertySet& props, const char* name, double x, double y) {
  props.setDouble(name, x, 0);
  props.setDouble(name, y, 1);
}

void setRange(const PropertySet& props, int minimum, int maximum) {
  props.setInt(kOfxParamPropMin, minimum);
  props.setInt(kOfxParamPropMax, maximum);
}
void setRange(const PropertySet& props, double minimum, double maximum) {
  props.setDouble(kOfxParamPropMin, minimum);
  props.setDouble(kOfxParamPropMax, maximum);
}
void setDisplayRange(const PropertySet& props, int minimum, int maximum) {
  props.setInt(kOfxParamPropDisplayMin, minimum);
  props.setInt(kOfxParamPropDisplayMax, maximum);
}
void setDisplayRange(const PropertySet& props, double minimum, double maximum) {
  props.setDouble(kOfxParamPropDisplayMin, minimum);
  props.setDouble(kOfxParamPropDisplayMax, maximum);
}

int choiceOptionCount(const PropertySet& props) { return props.getDimension(kOfxParamPropChoiceOption); }
void appendChoiceOption(const PropertySet& props, const std::string& option) {
  props.appendString(kOfxParamPropChoiceOption, option);
}
void resetChoiceOptions(const PropertySet& props) { props.reset(kOfxParamPropChoiceOption); }

int strChoiceOptionCount(const PropertySet& props) { return props.getDimension(kOfxParamPropChoiceEnum); }
void appendStrChoiceOption(const PropertySet& props, const std::string& value, const std::string& label) {
  const int n = strChoiceOptionCount(props);
  props.setString(kOfxParamPropChoiceEnum, value, n);
  props.setString(kOfxParamPropChoiceOption, label.empty() ? value : label, n);
}
void resetStrChoiceOptions(const PropertySet& props) {
  props.reset(kOfxParamPropChoiceEnum);
  props.reset(kOfxParamPropChoiceOption);
}

}  // namespace OFX::Private
