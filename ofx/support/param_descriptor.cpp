#include "ofx/support/param_descriptor.h"

#include "ofx/support/param_properties.h"

namespace OFX {

ParamDescriptor::ParamDescriptor(const std::string& name, ParamTypeEnum type, OfxPropertySetHandle props)
    : props_(props), name_(name), type_(type) {}

void ParamDescriptor::setLabel(const std::string& label) { props_.setString(kOfxPropLabel, label); }
void ParamDescriptor::setShortLabel(const std::string& label) { props_.setString(kOfxPropShortLabel, label); }
void ParamDescriptor::setLongLabel(const std::string& label) { props_.setString(kOfxPropLongLabel, label); }

void ParamDescriptor::setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel) {
  Private::setLabels(props_, label, shortLabel, longLabel);
}

void ParamDescriptor::setHint(const std::string& hint) { props_.setString(kOfxParamPropHint, hint); }
void ParamDescriptor::setScriptName(const std::string& name) { props_.setString(kOfxParamPropScriptName, name); }
void ParamDescriptor::setIsSecret(bool secret) { props_.setBool(kOfxParamPropSecret, secret); }
void ParamDescriptor::setEnabled(bool enabled) { props_.setBool(kOfxParamPropEnabled, enabled); }
void ParamDescriptor::setParent(const GroupParamDescriptor& group) {
  props_.setString(kOfxParamPropParent, group.getName());
}

void ValueParamDescriptor::setAnimates(bool animates) { props_.setBool(kOfxParamPropAnimates, animates); }
void ValueParamDescriptor::setEvaluateOnChange(bool evaluate) {
  props_.setBool(kOfxParamPropEvaluateOnChange, evaluate);
}
void ValueParamDescriptor::setIsPersistent(bool persistent) { props_.setBool(kOfxParamPropPersistant, persistent); }
void ValueParamDescriptor::setCanUndo(bool canUndo) { props_.setBool(kOfxParamPropCanUndo, canUndo); }

void IntParamDescriptor::setDefault(int value) { props_.setInt(kOfxParamPropDefault, value); }
void IntParamDescriptor::setRange(int minimum, int maximum) { Private::setRange(props_, minimum, maximum); }
void IntParamDescriptor::setDisplayRange(int minimum, int maximum) {
  Private::setDisplayRange(props_, minimum, maximum);
}

void BaseDoubleParamDescriptor::setDoubleType(DoubleTypeEnum type) {
  props_.setString(kOfxParamPropDoubleType, to_string(type));
}
void BaseDoubleParamDescriptor::setDefaultCoordinateSystem(DefaultCoordinateSystemEnum system) {
  props_.setString(kOfxParamPropDefaultCoordinateSystem, to_string(system));
}
void BaseDoubleParamDescriptor::setIncrement(double increment) { props_.setDouble(kOfxParamPropIncrement, increment); }
void BaseDoubleParamDescriptor::setDigits(int digits) { props_.setInt(kOfxParamPropDigits, digits); }

void DoubleParamDescriptor::setDefault(double value) { props_.setDouble(kOfxParamPropDefault, value); }
void DoubleParamDescriptor::setRange(double minimum, double maximum) {
  Private::setRange(props_, minimum, maximum);
}
void DoubleParamDescriptor::setDisplayRange(double minimum, double maximum) {
  Private::setDisplayRange(props_, minimum, maximum);
}

void Double2DParamDescriptor::setDefault(double x, double y) {
  Private::setDoublePair(props_, kOfxParamPropDefault, x, y);
}
void Double2DParamDescriptor::setRange(double xMinimum, double yMinimum, double xMaximum, double yMaximum) {
  Private::setDoublePair(props_, kOfxParamPropMin, xMinimum, yMinimum);
  Private::setDoublePair(props_, kOfxParamPropMax, xMaximum, yMaximum);
}
void Double2DParamDescriptor::setDisplayRange(double xMinimum, double yMinimum, double xMaximum, double yMaximum) {
  Private::setDoublePair(props_, kOfxParamPropDisplayMin, xMinimum, yMinimum);
  Private::setDoublePair(props_, kOfxParamPropDisplayMax, xMaximum, yMaximum);
}
void Double2DParamDescriptor::setDimensionLabels(const std::string& x, const std::string& y) {
  props_.setString(kOfxParamPropDimensionLabel, x, 0);
  props_.setString(kOfxParamPropDimensionLabel, y, 1);
}
bool Double2DParamDescriptor::getHostHasNativeOverlayHandle() const {
  return props_.getIntOr(kOfxParamPropHasHostOverlayHandle, 0) != 0;
}
void Double2DParamDescriptor::setUseHostNativeOverlayHandle(bool use) {
  props_.setBool(kOfxParamPropUseHostOverlayHandle, use);
}

void BooleanParamDescriptor::setDefault(bool value) { props_.setBool(kOfxParamPropDefault, value); }

void ChoiceParamDescriptor::setDefault(int index) { props_.setInt(kOfxParamPropDefault, index); }
void ChoiceParamDescriptor::appendOption(const std::string& option, const std::string& label) {
  Private::appendChoiceOption(props_, option);
  (void)label;  // see ChoiceParamDescriptor::appendOption in the header
}
int ChoiceParamDescriptor::getNOptions() const { return Private::choiceOptionCount(props_); }
void ChoiceParamDescriptor::resetOptions() { Private::resetChoiceOptions(props_); }

void StrChoiceParamDescriptor::setDefault(const std::string& value) { props_.setString(kOfxParamPropDefault, value); }
void StrChoiceParamDescriptor::appendOption(const std::string& value, const std::string& label) {
  Private::appendStrChoiceOption(props_, value, label);
}
int StrChoiceParamDescriptor::getNOptions() const { return Private::strChoiceOptionCount(props_); }
void StrChoiceParamDescriptor::resetOptions() { Private::resetStrChoiceOptions(props_); }

void StringParamDescriptor::setDefault(const std::string& value) { props_.setString(kOfxParamPropDefault, value); }
void StringParamDescriptor::setStringType(StringTypeEnum type) {
  props_.setString(kOfxParamPropStringMode, to_string(type));
}

void GroupParamDescriptor::setOpen(bool open) { props_.setBool(kOfxParamPropGroupOpen, open); }

void PageParamDescriptor::addChild(const ParamDescriptor& child) {
  props_.appendString(kOfxParamPropPageChild, child.getName());
}

}  // namespace OFX
