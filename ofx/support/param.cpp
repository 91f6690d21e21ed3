#include "ofx/support/param.h"

#include "ofx/support/param_properties.h"
#include "ofx/support/status.h"
#include "ofx/support/suites.h"

namespace OFX {
namespace {
const OfxParameterSuiteV1& param_suite() { return *Private::suites().param; }
}  // namespace

Param::Param(const std::string& name, ParamTypeEnum type, OfxParamHandle handle, OfxPropertySetHandle props)
    : props_(props), handle_(handle), name_(name), type_(type) {}

std::string Param::getLabel() const { return props_.getString(kOfxPropLabel); }
void Param::setLabel(const std::string& label) { props_.setString(kOfxPropLabel, label); }
void Param::setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel) {
  Private::setLabels(props_, label, shortLabel, longLabel);
}
std::string Param::getHint() const { return props_.getString(kOfxParamPropHint); }
void Param::setHint(const std::string& hint) { props_.setString(kOfxParamPropHint, hint); }
bool Param::getIsEnabled() const { return props_.getBool(kOfxParamPropEnabled); }
void Param::setEnabled(bool enabled) { props_.setBool(kOfxParamPropEnabled, enabled); }
bool Param::getIsSecret() const { return props_.getBool(kOfxParamPropSecret); }
void Param::setIsSecret(bool secret) { props_.setBool(kOfxParamPropSecret, secret); }

template <typename... Out>
void ValueParam::get(Out*... out) const {
  throwOnFailure(param_suite().paramGetValue(handle_, out...));
}
template <typename... Out>
void ValueParam::getAtTime(double time, Out*... out) const {
  throwOnFailure(param_suite().paramGetValueAtTime(handle_, time, out...));
}
template <typename... In>
void ValueParam::set(In... in) {
  throwOnFailure(param_suite().paramSetValue(handle_, in...));
}
template <typename... In>
void ValueParam::setAtTime(double time, In... in) {
  throwOnFailure(param_suite().paramSetValueAtTime(handle_, time, in...));
}

bool ValueParam::getIsAnimating() const { return props_.getBool(kOfxParamPropIsAnimating); }
unsigned int ValueParam::getNumKeys() const {
  unsigned int n = 0;
  throwOnFailure(param_suite().paramGetNumKeys(handle_, &n));
  return n;
}
void ValueParam::deleteKeyAtTime(double time) { throwOnFailure(param_suite().paramDeleteKey(handle_, time)); }
void ValueParam::deleteAllKeys() { throwOnFailure(param_suite().paramDeleteAllKeys(handle_)); }

// Integers, booleans and choices travel as int through the variadic calls.
int IntParam::getValue() const {
  int v = 0;
  get(&v);
  return v;
}
int IntParam::getValueAtTime(double time) const {
  int v = 0;
  getAtTime(time, &v);
  return v;
}
void IntParam::setValue(int value) { set(value); }
void IntParam::setValueAtTime(double time, int value) { setAtTime(time, value); }
int IntParam::getDefault() const { return props_.getInt(kOfxParamPropDefault); }
void IntParam::setDefault(int value) { props_.setInt(kOfxParamPropDefault, value); }
void IntParam::setRange(int minimum, int maximum) { Private::setRange(props_, minimum, maximum); }
void IntParam::setDisplayRange(int minimum, int maximum) { Private::setDisplayRange(props_, minimum, maximum); }

double DoubleParam::getValue() const {
  double v = 0;
  get(&v);
  return v;
}
double DoubleParam::getValueAtTime(double time) const {
  double v = 0;
  getAtTime(time, &v);
  return v;
}
void DoubleParam::setValue(double value) { set(value); }
void DoubleParam::setValueAtTime(double time, double value) { setAtTime(time, value); }
double DoubleParam::getDefault() const { return props_.getDouble(kOfxParamPropDefault); }
void DoubleParam::setDefault(double value) { props_.setDouble(kOfxParamPropDefault, value); }
void DoubleParam::setRange(double minimum, double maximum) { Private::setRange(props_, minimum, maximum); }
void DoubleParam::setDisplayRange(double minimum, double maximum) {
  Private::setDisplayRange(props_, minimum, maximum);
}

OfxPointD Double2DParam::getValue() const {
  OfxPointD v{0, 0};
  get(&v.x, &v.y);
  return v;
}
void Double2DParam::getValue(double& x, double& y) const {
  const OfxPointD v = getValue();
  x = v.x;
  y = v.y;
}
OfxPointD Double2DParam::getValueAtTime(double time) const {
  OfxPointD v{0, 0};
  getAtTime(time, &v.x, &v.y);
  return v;
}
void Double2DParam::getValueAtTime(double time, double& x, double& y) const {
  const OfxPointD v = getValueAtTime(time);
  x = v.x;
  y = v.y;
}
void Double2DParam::setValue(double x, double y) { set(x, y); }
void Double2DParam::setValueAtTime(double time, double x, double y) { setAtTime(time, x, y); }
void Double2DParam::setDefault(double x, double y) { Private::setDoublePair(props_, kOfxParamPropDefault, x, y); }
bool Double2DParam::getHostHasNativeOverlayHandle() const { return props_.getBool(kOfxParamPropHasHostOverlayHandle); }

bool BooleanParam::getValue() const {
  int v = 0;
  get(&v);
  return v != 0;
}
bool BooleanParam::getValueAtTime(double time) const {
  int v = 0;
  getAtTime(time, &v);
  return v != 0;
}
void BooleanParam::setValue(bool value) { set(int(value)); }
void BooleanParam::setValueAtTime(double time, bool value) { setAtTime(time, int(value)); }
bool BooleanParam::getDefault() const { return props_.getBool(kOfxParamPropDefault); }
void BooleanParam::setDefault(bool value) { props_.setBool(kOfxParamPropDefault, value); }

int ChoiceParam::getValue() const {
  int v = 0;
  get(&v);
  return v;
}
int ChoiceParam::getValueAtTime(double time) const {
  int v = 0;
  getAtTime(time, &v);
  return v;
}
void ChoiceParam::setValue(int index) { set(index); }
void ChoiceParam::setValueAtTime(double time, int index) { setAtTime(time, index); }
int ChoiceParam::getDefault() const { return props_.getInt(kOfxParamPropDefault); }
void ChoiceParam::setDefault(int index) { props_.setInt(kOfxParamPropDefault, index); }
int ChoiceParam::getNOptions() const { return Private::choiceOptionCount(props_); }
std::string ChoiceParam::getOption(int index) const { return props_.getString(kOfxParamPropChoiceOption, index); }
void ChoiceParam::appendOption(const std::string& option, const std::string& label) {
  Private::appendChoiceOption(props_, option);
  (void)label;  // see ChoiceParamDescriptor::appendOption in param_descriptor.h
}
void ChoiceParam::setOption(int index, const std::string& option) {
  props_.setString(kOfxParamPropChoiceOption, option, index);
}
void ChoiceParam::resetOptions() { Private::resetChoiceOptions(props_); }

// String values come back as host-owned C strings, valid until the next call on the parameter.
namespace {
std::string copy(const char* s) { return s ? std::string(s) : std::string(); }
}  // namespace

std::string StrChoiceParam::getValue() const {
  const char* v = nullptr;
  get(&v);
  return copy(v);
}
std::string StrChoiceParam::getValueAtTime(double time) const {
  const char* v = nullptr;
  getAtTime(time, &v);
  return copy(v);
}
void StrChoiceParam::setValue(const std::string& value) { set(value.c_str()); }
void StrChoiceParam::setValueAtTime(double time, const std::string& value) { setAtTime(time, value.c_str()); }
std::string StrChoiceParam::getDefault() const { return props_.getString(kOfxParamPropDefault); }
void StrChoiceParam::setDefault(const std::string& value) { props_.setString(kOfxParamPropDefault, value); }
int StrChoiceParam::getNOptions() const { return Private::strChoiceOptionCount(props_); }
std::string StrChoiceParam::getOptionValue(int index) const { return props_.getString(kOfxParamPropChoiceEnum, index); }
std::string StrChoiceParam::getOptionLabel(int index) const {
  return props_.getString(kOfxParamPropChoiceOption, index);
}
void StrChoiceParam::appendOption(const std::string& value, const std::string& label) {
  Private::appendStrChoiceOption(props_, value, label);
}
void StrChoiceParam::resetOptions() { Private::resetStrChoiceOptions(props_); }

std::string StringParam::getValue() const {
  const char* v = nullptr;
  get(&v);
  return copy(v);
}
std::string StringParam::getValueAtTime(double time) const {
  const char* v = nullptr;
  getAtTime(time, &v);
  return copy(v);
}
void StringParam::setValue(const std::string& value) { set(value.c_str()); }
void StringParam::setValueAtTime(double time, const std::string& value) { setAtTime(time, value.c_str()); }
std::string StringParam::getDefault() const { return props_.getString(kOfxParamPropDefault); }
void StringParam::setDefault(const std::string& value) { props_.setString(kOfxParamPropDefault, value); }

ParamSet::~ParamSet() = default;

bool ParamSet::paramExists(const std::string& name) const {
  if (known_) return known_->contains(name);
  OfxParamHandle handle = nullptr;
  const OfxStatus status = param_suite().paramGetHandle(handle_, name.c_str(), &handle, nullptr);
  if (status == kOfxStatErrUnknown) return false;
  throwOnFailure(status);
  return handle != nullptr;
}

ParamTypeEnum ParamSet::getParamType(const std::string& name) const {
  OfxParamHandle handle = nullptr;
  OfxPropertySetHandle props = nullptr;
  throwOnFailure(param_suite().paramGetHandle(handle_, name.c_str(), &handle, &props));
  return param_type_from_string(PropertySet(props).getString(kOfxParamPropType));
}

template <typename T>
T* ParamSet::fetch(const std::string& name, ParamTypeEnum type) {
  std::lock_guard lock(mutex_);
  if (auto it = params_.find(name); it != params_.end()) {
    if (auto* p = dynamic_cast<T*>(it->second.get())) return p;
    throw Exception::TypeRequest("parameter \"" + name + "\" is a " + to_string(it->second->getType()) + ", not a " +
                                 to_string(type));
  }
  OfxParamHandle handle = nullptr;
  OfxPropertySetHandle props = nullptr;
  throwOnFailure(param_suite().paramGetHandle(handle_, name.c_str(), &handle, &props));
  const std::string actual = PropertySet(props).getString(kOfxParamPropType);
  if (actual != to_string(type))
    throw Exception::TypeRequest("parameter \"" + name + "\" is a " + actual + ", not a " + to_string(type));
  auto param = std::make_unique<T>(name, type, handle, props);
  T* p = param.get();
  params_.emplace(name, std::move(param));
  return p;
}

IntParam* ParamSet::fetchIntParam(const std::string& name) { return fetch<IntParam>(name, eIntParam); }
DoubleParam* ParamSet::fetchDoubleParam(const std::string& name) { return fetch<DoubleParam>(name, eDoubleParam); }
Double2DParam* ParamSet::fetchDouble2DParam(const std::string& name) {
  return fetch<Double2DParam>(name, eDouble2DParam);
}
BooleanParam* ParamSet::fetchBooleanParam(const std::string& name) { return fetch<BooleanParam>(name, eBooleanParam); }
ChoiceParam* ParamSet::fetchChoiceParam(const std::string& name) { return fetch<ChoiceParam>(name, eChoiceParam); }
StrChoiceParam* ParamSet::fetchStrChoiceParam(const std::string& name) {
  return fetch<StrChoiceParam>(name, eStrChoiceParam);
}
StringParam* ParamSet::fetchStringParam(const std::string& name) { return fetch<StringParam>(name, eStringParam); }
GroupParam* ParamSet::fetchGroupParam(const std::string& name) { return fetch<GroupParam>(name, eGroupParam); }
PageParam* ParamSet::fetchPageParam(const std::string& name) { return fetch<PageParam>(name, ePageParam); }
PushButtonParam* ParamSet::fetchPushButtonParam(const std::string& name) {
  return fetch<PushButtonParam>(name, ePushButtonParam);
}

void ParamSet::beginEditBlock(const std::string& name) {
  throwOnFailure(param_suite().paramEditBegin(handle_, name.c_str()));
}
void ParamSet::endEditBlock() { throwOnFailure(param_suite().paramEditEnd(handle_)); }

}  // namespace OFX
