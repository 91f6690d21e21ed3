/*
 * Builds an effect's parameters and computes their values over time. ParamSet::define makes a
 * descriptor parameter once type and name pass; the copying constructors turn a described set into
 * an instance's, where a Param starts from its default. Without keys a Param answers with its
 * constant value, otherwise from the sorted key map. The setters store without checking, so
 * callers run validate first. read_value and write_value carry values through variadic suite
 * calls, guided by the ParamTypeInfo of the type.
 */
#include "tools/host/param.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <set>

#include "tools/host/effect.h"
#include "tools/host/host.h"

namespace velumbra::host {

// The table is built once and lasts as long as the program, so a Param can keep the returned
// pointer and an instance can share its descriptor's.
const ParamTypeInfo* param_type_info(const std::string& type) {
  static const std::map<std::string, ParamTypeInfo> table = {
      {kOfxParamTypeInteger, {ValueKind::integer, 1}},   {kOfxParamTypeInteger2D, {ValueKind::integer, 2}},
      {kOfxParamTypeInteger3D, {ValueKind::integer, 3}}, {kOfxParamTypeBoolean, {ValueKind::integer, 1}},
      {kOfxParamTypeChoice, {ValueKind::integer, 1}},    {kOfxParamTypeDouble, {ValueKind::real, 1}},
      {kOfxParamTypeDouble2D, {ValueKind::real, 2}},     {kOfxParamTypeDouble3D, {ValueKind::real, 3}},
      {kOfxParamTypeRGB, {ValueKind::real, 3}},          {kOfxParamTypeRGBA, {ValueKind::real, 4}},
      {kOfxParamTypeString, {ValueKind::text, 1}},       {kOfxParamTypeStrChoice, {ValueKind::text, 1}},
      {kOfxParamTypeCustom, {ValueKind::text, 1}},       {kOfxParamTypeBytes, {ValueKind::text, 1}},
      {kOfxParamTypeGroup, {ValueKind::none, 0}},        {kOfxParamTypePage, {ValueKind::none, 0}},
      {kOfxParamTypePushButton, {ValueKind::none, 0}},
  };
  auto it = table.find(type);
  return it == table.end() ? nullptr : &it->second;
}

namespace {

std::string param_description(const std::string& name) { return "parameter '" + name + "'"; }

// Values of discrete types hold until the next key; the rest interpolate.
bool steps(const std::string& type) {
  return type == kOfxParamTypeBoolean || type == kOfxParamTypeChoice || type == kOfxParamTypeStrChoice ||
         type == kOfxParamTypeString || type == kOfxParamTypeCustom || type == kOfxParamTypeBytes;
}

bool is_double_type(const std::string& type) {
  return type == kOfxParamTypeDouble || type == kOfxParamTypeDouble2D || type == kOfxParamTypeDouble3D;
}

std::vector<std::string> dimension_labels(int dimension, bool colour) {
  static const char* const xyz[] = {"x", "y", "z"};
  static const char* const rgba[] = {"r", "g", "b", "a"};
  std::vector<std::string> out;
  for (int i = 0; i < dimension; ++i) out.push_back(colour ? rgba[i] : xyz[i]);
  return out;
}

}  // namespace

// The type must be in the table, because define_properties dereferences info_. Members initialise
// in declaration order: type_ and name_ take over the arguments first, and what follows reads the
// members, since the arguments have been moved from.
Param::Param(ParamSet& owner, std::string type, std::string name)
    : owner_(owner),
      type_(std::move(type)),
      name_(std::move(name)),
      info_(param_type_info(type_)),
      descriptor_(true),
      props_(owner.owner().host(), param_description(name_)),
      registration_(owner.owner().host(), this, HandleKind::param) {
  define_properties();
  // The host answers these; plug-ins read them.
  for (const char* name : {kOfxPropType, kOfxPropName, kOfxParamPropType, kOfxParamPropIsAnimating,
                           kOfxParamPropIsAutoKeying, kOfxParamPropHasHostOverlayHandle})
    if (props_.has(name)) props_.set_access(name, Access::host_only);
}

Param::Param(ParamSet& owner, const Param& descriptor)
    : owner_(owner),
      type_(descriptor.type_),
      name_(descriptor.name_),
      info_(descriptor.info_),
      descriptor_(false),
      props_(owner.owner().host(), param_description(name_)),
      registration_(owner.owner().host(), this, HandleKind::param) {
  // Everything is copied as writable and then narrowed by name, so a property added to
  // define_properties is writable on instances unless the list below names it too.
  props_.define_all_from(descriptor.props_, Access::plugin_writable);
  // What describe fixed stays fixed; labels, ranges, options and flags an instance may change.
  for (const char* name :
       {kOfxPropType, kOfxPropName, kOfxParamPropType, kOfxParamPropScriptName, kOfxParamPropParent,
        kOfxParamPropAnimates, kOfxParamPropIsAnimating, kOfxParamPropIsAutoKeying, kOfxParamPropPersistant,
        kOfxParamPropHasHostOverlayHandle, kOfxParamPropCanUndo, kOfxParamPropDoubleType,
        kOfxParamPropDefaultCoordinateSystem, kOfxParamPropPageChild, kOfxParamPropInteractV1,
        kOfxParamPropCustomInterpCallbackV1, kOfxParamPropStringMode})
    if (props_.has(name)) props_.set_access(name, Access::host_only);
  props_.set(kOfxPropType, {std::string(kOfxTypeParameterInstance)});
  // Reads the copied default property, so it has to follow define_all_from.
  value_ = default_value();
}

// Works in layers: properties common to all types, then those of types with a value, then those of
// the kind and exact type. Group, page and push button return early and so have no default, range
// or animation properties.
void Param::define_properties() {
  auto w = Access::plugin_writable;
  PropertySet& p = props_;
  p.define_string(kOfxPropType, {kOfxTypeParameter});
  p.define_string(kOfxPropName, {name_});
  p.define_string(kOfxPropLabel, {name_}, w);
  p.define_string(kOfxPropShortLabel, {name_}, w);
  p.define_string(kOfxPropLongLabel, {name_}, w);
  p.define_string(kOfxParamPropType, {type_});
  p.define_int(kOfxParamPropSecret, {0}, w);
  p.define_string(kOfxParamPropHint, {""}, w);
  p.define_string(kOfxParamPropScriptName, {name_}, w);
  p.define_string(kOfxParamPropParent, {""}, w);
  p.define_int(kOfxParamPropEnabled, {1}, w);
  p.define_pointer(kOfxParamPropDataPtr, nullptr, w);
  p.define_string(kOfxPropIcon, {"", ""}, w);
  p.define_pointer(kOfxParamPropInteractV1, nullptr, w);
  p.define_double(kOfxParamPropInteractSize, {0, 0}, w);
  p.define_double(kOfxParamPropInteractSizeAspect, {1}, w);
  p.define_int(kOfxParamPropInteractMinimumSize, {10, 10}, w);
  p.define_int(kOfxParamPropInteractPreferedSize, {10, 10}, w);
  p.define_int(kOfxParamPropLayoutHint, {kOfxParamPropLayoutHintNormal}, w);
  p.define_int(kOfxParamPropLayoutPadWidth, {0}, w);

  if (type_ == kOfxParamTypeGroup) {
    p.define_int(kOfxParamPropGroupOpen, {1}, w);
    return;
  }
  if (type_ == kOfxParamTypePage) {
    p.define_string(kOfxParamPropPageChild, {}, w, 0);
    return;
  }
  if (type_ == kOfxParamTypePushButton) return;

  p.define_int(kOfxParamPropAnimates, {1}, w);
  p.define_int(kOfxParamPropIsAnimating, {0}, w);
  p.define_int(kOfxParamPropIsAutoKeying, {0}, w);
  p.define_int(kOfxParamPropPersistant, {1}, w);
  p.define_int(kOfxParamPropEvaluateOnChange, {1}, w);
  p.define_int(kOfxParamPropPluginMayWrite, {0}, w);
  p.define_int(kOfxParamPropCanUndo, {1}, w);
  p.define_string(kOfxParamPropCacheInvalidation, {kOfxParamInvalidateValueChange}, w);

  const int n = info_->dimension;
  if (info_->kind == ValueKind::integer) {
    p.define_int(kOfxParamPropDefault, std::vector<int>(n, 0), w);
    // Choices and booleans get no minimum or maximum; validate tests them by option count and by 0
    // or 1, and returns before it would read a range.
    if (type_ == kOfxParamTypeChoice) {
      p.define_string(kOfxParamPropChoiceOption, {}, w, 0);
      p.define_int(kOfxParamPropChoiceOrder, {}, w, 0);
    } else if (type_ != kOfxParamTypeBoolean) {
      p.define_int(kOfxParamPropMin, std::vector<int>(n, INT_MIN), w);
      p.define_int(kOfxParamPropMax, std::vector<int>(n, INT_MAX), w);
      p.define_int(kOfxParamPropDisplayMin, std::vector<int>(n, INT_MIN), w);
      p.define_int(kOfxParamPropDisplayMax, std::vector<int>(n, INT_MAX), w);
      if (n > 1) p.define_string(kOfxParamPropDimensionLabel, dimension_labels(n, false), w);
    }
  } else if (info_->kind == ValueKind::real) {
    // Colours get their own labels and a display range of 0 to 1. Their hard range stays as wide
    // as a double, so validate accepts 1.5 unless the plug-in lowers kOfxParamPropMax.
    const bool colour = type_ == kOfxParamTypeRGB || type_ == kOfxParamTypeRGBA;
    p.define_double(kOfxParamPropDefault, std::vector<double>(n, 0.0), w);
    p.define_double(kOfxParamPropMin, std::vector<double>(n, -DBL_MAX), w);
    p.define_double(kOfxParamPropMax, std::vector<double>(n, DBL_MAX), w);
    p.define_double(kOfxParamPropDisplayMin, std::vector<double>(n, colour ? 0.0 : -DBL_MAX), w);
    p.define_double(kOfxParamPropDisplayMax, std::vector<double>(n, colour ? 1.0 : DBL_MAX), w);
    if (n > 1) p.define_string(kOfxParamPropDimensionLabel, dimension_labels(n, colour), w);
    if (is_double_type(type_)) {
      p.define_double(kOfxParamPropIncrement, {1}, w);
      p.define_int(kOfxParamPropDigits, {2}, w);
      p.define_string(kOfxParamPropDoubleType, {kOfxParamDoubleTypePlain}, w);
      p.define_string(kOfxParamPropDefaultCoordinateSystem, {kOfxParamCoordinatesCanonical}, w);
    }
    if (type_ == kOfxParamTypeDouble) p.define_int(kOfxParamPropShowTimeMarker, {0}, w);
    if (type_ == kOfxParamTypeDouble2D) {
      p.define_int(kOfxParamPropHasHostOverlayHandle, {0}, w);
      p.define_int(kOfxParamPropUseHostOverlayHandle, {0}, w);
    }
  } else {
    p.define_string(kOfxParamPropDefault, {""}, w);
    if (type_ == kOfxParamTypeStrChoice) {
      p.define_string(kOfxParamPropChoiceOption, {}, w, 0);
      p.define_string(kOfxParamPropChoiceEnum, {}, w, 0);
      p.define_int(kOfxParamPropChoiceOrder, {}, w, 0);
    }
    if (type_ == kOfxParamTypeString) {
      p.define_string(kOfxParamPropStringMode, {kOfxParamStringIsSingleLine}, w);
      p.define_int(kOfxParamPropStringFilePathExists, {1}, w);
    }
    if (type_ == kOfxParamTypeCustom) p.define_pointer(kOfxParamPropCustomInterpCallbackV1, nullptr, w);
  }
}

// A kind without a value matches no branch and gives an empty ParamValue, so its undefined default
// property is not read. The cap of 4 is the size of the numbers array.
ParamValue Param::default_value() const {
  ParamValue value;
  if (info_->kind == ValueKind::integer) {
    auto v = props_.get_ints(kOfxParamPropDefault);
    for (size_t i = 0; i < v.size() && i < 4; ++i) value.numbers[i] = v[i];
  } else if (info_->kind == ValueKind::real) {
    auto v = props_.get_doubles(kOfxParamPropDefault);
    for (size_t i = 0; i < v.size() && i < 4; ++i) value.numbers[i] = v[i];
  } else if (info_->kind == ValueKind::text) {
    value.text = props_.get_string(kOfxParamPropDefault);
  }
  return value;
}

// Outside the keys the nearest key's value holds; between two keys numbers are interpolated and
// discrete types keep the earlier one. Once a key exists, value_ is ignored.
ParamValue Param::value_at(double time) const {
  if (keys_.empty()) return value_;
  auto after = keys_.lower_bound(time);
  if (after == keys_.end()) return std::prev(after)->second;
  // An exact hit must be caught before the step test, or a discrete type would still show the
  // previous value at the time of its own key.
  if (after->first == time || after == keys_.begin()) return after->second;
  auto before = std::prev(after);
  if (steps(type_)) return before->second;
  // Map keys are distinct, so the divisor is not zero. With 10 at time 0 and 20 at time 10, time
  // 2.5 gives t = 0.25 and the value 12.5.
  const double t = (time - before->first) / (after->first - before->first);
  ParamValue value = before->second;
  for (int i = 0; i < 4; ++i) {
    value.numbers[i] += t * (after->second.numbers[i] - before->second.numbers[i]);
    // Keeps integer types whole between keys, as validate demands and the cast in write_value
    // expects. Halves round away from zero, so 12.5 becomes 13.
    if (info_->kind == ValueKind::integer) value.numbers[i] = std::round(value.numbers[i]);
  }
  return value;
}

// Takes the last key at or before the time, or the first key when the time precedes them all,
// which agrees with value_at for discrete types. The reference points into value_ or a map node,
// and std::map leaves its nodes in place when other keys are added.
const std::string& Param::text_at(double time) const {
  if (keys_.empty()) return value_.text;
  auto after = keys_.upper_bound(time);
  return after == keys_.begin() ? after->second.text : std::prev(after)->second.text;
}

// The slope of the segment that holds the time; a time on a key belongs to the segment starting
// there. With 10 at time 0 and 30 at time 10 the result is 2 at time 0, but 0 at time 10, where
// the constant part begins. component must be below 4.
double Param::derivative_at(double time, int component) const {
  if (keys_.size() < 2 || steps(type_)) return 0;
  auto after = keys_.upper_bound(time);
  if (after == keys_.end() || after == keys_.begin()) return 0;
  auto before = std::prev(after);
  return (after->second.numbers[component] - before->second.numbers[component]) / (after->first - before->first);
}

double Param::integral(double time1, double time2, int component) const {
  if (time2 < time1) return -integral(time2, time1, component);
  // The value is piecewise linear between keys (constant outside them), so the trapezoid rule over
  // the key times is exact.
  std::vector<double> times{time1};
  // The map is sorted, so the times stay ascending; the strict comparisons keep a key that lies on
  // a limit from being listed twice.
  for (const auto& [time, value] : keys_)
    if (time > time1 && time < time2) times.push_back(time);
  times.push_back(time2);
  double sum = 0;
  // For a double with 0 at time 0 and 10 at time 10, the integral from 5 to 15 uses the times 5,
  // 10 and 15: 0.5 * 5 * (5 + 10) = 37.5 plus 0.5 * 5 * (10 + 10) = 50 gives 87.5.
  for (size_t i = 1; i < times.size(); ++i)
    sum += 0.5 * (times[i] - times[i - 1]) *
           (value_at(times[i - 1]).numbers[component] + value_at(times[i]).numbers[component]);
  return sum;
}

// Stops at the first failing check, so the message describes one problem even when several
// components are bad. An empty Error means the value is accepted.
Error Param::validate(const ParamValue& value) const {
  const std::string where = param_description(name_);
  switch (info_->kind) {
    case ValueKind::none: return Error(CommonError::not_supported_format, where + " of type " + type_ + " has no value");
    case ValueKind::text:
      if (type_ == kOfxParamTypeStrChoice) {
        // The text is compared with the enum entries, not with the option labels; while the enum
        // list is empty, every value is rejected.
        auto options = props_.get_strings(kOfxParamPropChoiceEnum);
        if (std::find(options.begin(), options.end(), value.text) == options.end())
          return Error(CommonError::out_of_range, where + " has no option '" + value.text + "'");
      }
      return {};
    case ValueKind::integer:
    case ValueKind::real: break;
  }
  for (int i = 0; i < info_->dimension; ++i) {
    const double v = value.numbers[i];
    // Has to come before the range test: a NaN compares false with both limits and would pass it.
    if (!std::isfinite(v)) return Error(CommonError::out_of_range, where + " cannot take a non-finite value");
    if (info_->kind == ValueKind::integer && v != std::round(v))
      return Error(CommonError::out_of_range, where + " takes whole numbers, not " + std::to_string(v));
  }
  if (type_ == kOfxParamTypeBoolean) {
    if (value.numbers[0] != 0 && value.numbers[0] != 1)
      return Error(CommonError::out_of_range, where + " takes 0 or 1");
    return {};
  }
  if (type_ == kOfxParamTypeChoice) {
    const int count = props_.dimension(kOfxParamPropChoiceOption);
    if (value.numbers[0] < 0 || value.numbers[0] >= count)
      return Error(CommonError::out_of_range,
                   where + " has " + std::to_string(count) + " options; index " +
                       std::to_string(static_cast<long>(value.numbers[0])) + " is outside them");
    return {};
  }
  // Limits are inclusive and apply per component, so one component out of range rejects the whole
  // value. A double holds an int exactly, so both kinds share the comparison.
  for (int i = 0; i < info_->dimension; ++i) {
    double min, max;
    if (info_->kind == ValueKind::integer) {
      min = props_.get_int(kOfxParamPropMin, i);
      max = props_.get_int(kOfxParamPropMax, i);
    } else {
      min = props_.get_double(kOfxParamPropMin, i);
      max = props_.get_double(kOfxParamPropMax, i);
    }
    if (value.numbers[i] < min || value.numbers[i] > max) {
      char text[256];
      std::snprintf(text, sizeof(text), " value %g is outside its range [%g, %g]", value.numbers[i], min, max);
      return Error(CommonError::out_of_range, where + text);
    }
  }
  return {};
}

ParamSet::ParamSet(Effect& owner, bool descriptor)
    : owner_(owner),
      descriptor_(descriptor),
      props_(owner.host(), descriptor ? "parameter set descriptor" : "parameter set"),
      registration_(owner.host(), this, HandleKind::param_set) {
  props_.define_int(kOfxPropParamSetNeedsSyncing, {0}, Access::plugin_writable);
  props_.define_string(kOfxPluginPropParamPageOrder, {}, Access::plugin_writable, 0);
}

// Delegates first so that the properties exist before set fills in the page order. The syncing
// flag is not copied and starts at 0 again.
ParamSet::ParamSet(Effect& owner, const ParamSet& descriptor) : ParamSet(owner, false) {
  props_.set(kOfxPluginPropParamPageOrder, [&] {
    std::vector<PropertyValue> v;
    for (auto& name : descriptor.props_.get_strings(kOfxPluginPropParamPageOrder)) v.emplace_back(name);
    return v;
  }());
  for (const auto& param : descriptor.params_) {
    params_.push_back(std::make_unique<Param>(*this, *param));
    // The map holds plain pointers to objects that params_ owns. They survive growth of the
    // vector, because only the unique_ptrs move.
    by_name_[param->name()] = params_.back().get();
  }
}

// Every path writes the status, so it must not be null. The type is checked before the name: an
// unknown type under a taken name reports kOfxStatErrUnknown. A refused definition leaves the set
// unchanged.
Param* ParamSet::define(const std::string& type, const std::string& name, OfxStatus* status) {
  // The string choice came with 1.5.
  const bool beyond = type == kOfxParamTypeStrChoice && owner_.host().options().standard == Standard::plain_1_4;
  if (beyond || param_type_info(type) == nullptr) {
    *status = kOfxStatErrUnknown;
    return nullptr;
  }
  if (by_name_.contains(name)) {
    *status = kOfxStatErrExists;
    return nullptr;
  }
  params_.push_back(std::make_unique<Param>(*this, type, name));
  by_name_[name] = params_.back().get();
  *status = kOfxStatOK;
  return params_.back().get();
}

Param* ParamSet::find(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

// Consumes info.dimension arguments: three doubles for RGB, nothing for a type without a value.
// The type given to va_arg must match the argument after default promotion, which turns a float
// into a double. Once va_arg has run here the caller's va_list is indeterminate, so the caller may
// only end it.
ParamValue read_value(const ParamTypeInfo& info, va_list args) {
  ParamValue value;
  for (int i = 0; i < info.dimension; ++i) {
    if (info.kind == ValueKind::integer) value.numbers[i] = va_arg(args, int);
    else if (info.kind == ValueKind::real) value.numbers[i] = va_arg(args, double);
    else if (info.kind == ValueKind::text) {
      const char* text = va_arg(args, const char*);
      value.text = text ? text : "";
    }
  }
  return value;
}

// Takes one pointer per component, which must point to an int or a double to match the kind. Text
// is not written and its pointer not consumed; text_at supplies a reference whose characters a
// caller can hand out instead.
void write_value(const ParamTypeInfo& info, const ParamValue& value, va_list args) {
  for (int i = 0; i < info.dimension; ++i) {
    if (info.kind == ValueKind::integer) *va_arg(args, int*) = static_cast<int>(value.numbers[i]);
    else if (info.kind == ValueKind::real) *va_arg(args, double*) = value.numbers[i];
  }
}

}  // namespace velumbra::host
