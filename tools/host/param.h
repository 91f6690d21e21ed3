#pragma once
// Parameters and parameter sets. A descriptor's parameters carry properties only; an instance's
// parameters are copies of them that also hold a value and keyframes. Numeric values interpolate
// linearly between keys; booleans, choices and strings hold the last key.

#include <array>
#include <cstdarg>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/error.h"
#include "ofxParam.h"
#include "tools/host/property_set.h"

namespace velumbra::host {

class Effect;

// How a parameter type's value travels through the variadic suite calls.
enum class ValueKind { none, integer, real, text };

struct ParamTypeInfo {
  ValueKind kind;
  int dimension;  // values per call; 0 for ValueKind::none
};

// Null for a type name the standard does not define.
const ParamTypeInfo* param_type_info(const std::string& type);

struct ParamValue {
  std::array<double, 4> numbers{};
  std::string text;
  bool operator==(const ParamValue&) const = default;
};

class ParamSet;

class Param {
 public:
  // A descriptor parameter.
  Param(ParamSet& owner, std::string type, std::string name);
  // An instance parameter copied from a descriptor parameter.
  Param(ParamSet& owner, const Param& descriptor);
  Param(const Param&) = delete;
  Param& operator=(const Param&) = delete;

  const std::string& name() const { return name_; }
  const std::string& type() const { return type_; }
  const ParamTypeInfo& info() const { return *info_; }
  bool is_descriptor() const { return descriptor_; }
  PropertySet& props() { return props_; }
  const PropertySet& props() const { return props_; }
  ParamSet& owner() const { return owner_; }

  // The default from the properties, as a value.
  ParamValue default_value() const;
  ParamValue value_at(double time) const;
  // The text value at a time, by reference so a plug-in can be handed a pointer that stays valid until
  // the value changes.
  const std::string& text_at(double time) const;
  double derivative_at(double time, int component) const;
  double integral(double time1, double time2, int component) const;
  // Without a key the value is the constant value; with keys, setting at a time adds or replaces a key.
  void set_value(const ParamValue& value) { value_ = value; }
  void set_key(double time, const ParamValue& value) { keys_[time] = value; }
  const std::map<double, ParamValue>& keys() const { return keys_; }
  std::map<double, ParamValue>& keys() { return keys_; }
  const ParamValue& constant_value() const { return value_; }

  // Checks a value against the type, the range and the option list: the host's and the plug-in's
  // writes both go through this.
  Error validate(const ParamValue& value) const;

  OfxParamHandle handle() { return reinterpret_cast<OfxParamHandle>(this); }

 private:
  void define_properties();

  ParamSet& owner_;
  std::string type_;
  std::string name_;
  const ParamTypeInfo* info_;
  bool descriptor_;
  PropertySet props_;
  ParamValue value_;
  std::map<double, ParamValue> keys_;
  Registration registration_;
};

class ParamSet {
 public:
  ParamSet(Effect& owner, bool descriptor);
  // An instance parameter set copied from a descriptor's.
  ParamSet(Effect& owner, const ParamSet& descriptor);
  ParamSet(const ParamSet&) = delete;
  ParamSet& operator=(const ParamSet&) = delete;

  // Null when the name is taken (kOfxStatErrExists) or the type unknown (kOfxStatErrUnknown).
  Param* define(const std::string& type, const std::string& name, OfxStatus* status);
  Param* find(const std::string& name) const;
  // In definition order.
  const std::vector<std::unique_ptr<Param>>& params() const { return params_; }

  bool is_descriptor() const { return descriptor_; }
  Effect& owner() const { return owner_; }
  PropertySet& props() { return props_; }

  // Edit blocks opened by the plug-in; names kept for tests.
  int edit_depth = 0;
  std::vector<std::string> edit_blocks;

  OfxParamSetHandle handle() { return reinterpret_cast<OfxParamSetHandle>(this); }

 private:
  Effect& owner_;
  bool descriptor_;
  PropertySet props_;
  std::vector<std::unique_ptr<Param>> params_;
  std::map<std::string, Param*> by_name_;
  Registration registration_;
};

// Reads one value of `info` from a variadic suite call.
ParamValue read_value(const ParamTypeInfo& info, va_list args);
// Writes a value through the pointers of a variadic get call.
void write_value(const ParamTypeInfo& info, const ParamValue& value, va_list args);

}  // namespace velumbra::host
