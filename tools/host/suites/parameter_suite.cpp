// The parameter suite: definition on descriptors, values and keys on instances.

#include <cstdarg>

#include "tools/host/effect.h"
#include "tools/host/host.h"
#include "tools/host/instance.h"
#include "tools/host/suites.h"

namespace velumbra::host {

namespace {

// Turns parameter calls on opaque handles into work on ParamSet and Param objects of the current
// host. Set calls resolve through set_of; value and key calls go through valued(), which traces
// them and turns away descriptors and parameters without a value. Reads and writes then meet in
// get_at and set_at, which take the caller's variable arguments. Changes to values or keys are
// refused while the instance renders, and end with plugin_edited once they are made. Refusals are
// recorded on the host as misuse.
Host* host() { return Host::current(); }

// Returns the status it records, so a caller can refuse in one return statement. It uses host()
// without a null test, so call it only after a handle lookup has succeeded, which proves that a
// host is current.
OfxStatus refuse(const char* function, OfxStatus status, const std::string& object, const std::string& name,
                 const std::string& detail) {
  host()->record(Misuse{function, status, object, name, detail});
  return status;
}

ParamSet* set_of(OfxParamSetHandle handle, const char* function) {
  return host() ? host()->lookup<ParamSet>(handle, HandleKind::param_set, function) : nullptr;
}

Param* param_of(OfxParamHandle handle, const char* function) {
  return host() ? host()->lookup<Param>(handle, HandleKind::param, function) : nullptr;
}

// The instance parameter behind a value call, or the status of the refusal.
Param* valued(OfxParamHandle handle, const char* function, OfxStatus* status) {
  Param* param = param_of(handle, function);
  if (!param) {
    *status = kOfxStatErrBadHandle;
    return nullptr;
  }
  // Traced before the checks below, so a refused call on a valid handle still shows up in the
  // trace.
  if (host()->tracing()) host()->trace(Call{function, "parameter", param->name()});
  if (param->is_descriptor()) {
    *status = refuse(function, kOfxStatErrBadHandle, "parameter descriptor", param->name(),
                     "descriptors have no value; fetch the instance's parameter");
    return nullptr;
  }
  if (param->info().kind == ValueKind::none) {
    *status = refuse(function, kOfxStatErrUnsupported, "parameter", param->name(),
                     "a " + param->type() + " parameter has no value");
    return nullptr;
  }
  *status = kOfxStatOK;
  return param;
}

// Dereferences the instance without a test. Callers must have passed valued() first, which turns
// descriptors away.
Instance& instance_of(Param& param) { return *param.owner().owner().instance(); }

// Takes the output pointers from args, so the caller must have started the list just after its
// last named argument. Text is handed out as a pointer to characters; for the other kinds
// write_value picks the arguments by the parameter's info.
OfxStatus get_at(Param& param, double time, va_list args) {
  if (param.info().kind == ValueKind::text) {
    *va_arg(args, char**) = const_cast<char*>(param.text_at(time).c_str());
    return kOfxStatOK;
  }
  write_value(param.info(), param.value_at(time), args);
  return kOfxStatOK;
}

// Shared by both setters; an empty time means that the plug-in named none. Nothing is stored until
// the render check and the validation have passed, so a refused call leaves the parameter as it
// was and reports no edit.
OfxStatus set_at(const char* function, Param& param, std::optional<double> time, va_list args) {
  Instance& instance = instance_of(param);
  if (instance.rendering())
    return refuse(function, kOfxStatFailed, "parameter", param.name(), "parameters cannot be set during render");
  const ParamValue value = read_value(param.info(), args);
  if (Error error = param.validate(value)) return refuse(function, kOfxStatErrValue, "parameter", param.name(), error.message());
  // A given time always sets a key. Without one, a parameter that has keys gets a key at the
  // current time, and one without keys has its constant value replaced. So paramSetValue at time
  // 12 on a parameter with a key at 0 sets a key at 12.
  if (time) param.set_key(*time, value);
  else if (!param.keys().empty()) param.set_key(instance.current_time(), value);
  else param.set_value(value);
  instance.plugin_edited(param.name());
  return kOfxStatOK;
}

// A null name is treated as an empty one, and both are refused. The props pointer is optional:
// pass null when the new parameter's property set is not wanted.
OfxStatus paramDefine(OfxParamSetHandle handle, const char* type, const char* name, OfxPropertySetHandle* props) {
  ParamSet* set = set_of(handle, "paramDefine");
  if (!set) return kOfxStatErrBadHandle;
  const std::string param_name = name ? name : "";
  if (host()->tracing()) host()->trace(Call{"paramDefine", type ? type : "", param_name});
  if (!set->is_descriptor())
    return refuse("paramDefine", kOfxStatErrBadHandle, "parameter set", param_name,
                  "parameters are defined on descriptors only");
  if (param_name.empty()) return refuse("paramDefine", kOfxStatErrValue, "parameter set", "", "empty parameter name");
  OfxStatus status;
  Param* param = set->define(type ? type : "", param_name, &status);
  // define() reports its reason through status; anything other than kOfxStatErrExists is described
  // as an unknown type.
  if (!param)
    return refuse("paramDefine", status, "parameter set", param_name,
                  status == kOfxStatErrExists ? "parameter defined twice"
                                              : std::string("unknown parameter type ") + (type ? type : "(null)"));
  if (props) *props = param->props().handle();
  return kOfxStatOK;
}

// The name is looked up before param_handle is tested, so an unknown name gives kOfxStatErrUnknown
// even with a null result pointer. As in paramDefine, props may be null.
OfxStatus paramGetHandle(OfxParamSetHandle handle, const char* name, OfxParamHandle* param_handle,
                         OfxPropertySetHandle* props) {
  ParamSet* set = set_of(handle, "paramGetHandle");
  if (!set) return kOfxStatErrBadHandle;
  const std::string param_name = name ? name : "";
  if (host()->tracing()) host()->trace(Call{"paramGetHandle", "parameter set", param_name});
  Param* param = set->find(param_name);
  if (!param) {
    // Recorded directly because this entry carries a trailing true, which refuse() has no way to
    // pass.
    host()->record(Misuse{"paramGetHandle", kOfxStatErrUnknown, "parameter set", param_name,
                          "no parameter defined with this name", true});
    return kOfxStatErrUnknown;
  }
  if (!param_handle) return refuse("paramGetHandle", kOfxStatErrValue, "parameter set", param_name, "null result pointer");
  *param_handle = param->handle();
  if (props) *props = param->props().handle();
  return kOfxStatOK;
}

OfxStatus paramSetGetPropertySet(OfxParamSetHandle handle, OfxPropertySetHandle* props) {
  ParamSet* set = set_of(handle, "paramSetGetPropertySet");
  if (!set) return kOfxStatErrBadHandle;
  if (!props) return refuse("paramSetGetPropertySet", kOfxStatErrValue, "parameter set", "", "null result pointer");
  *props = set->props().handle();
  return kOfxStatOK;
}

OfxStatus paramGetPropertySet(OfxParamHandle handle, OfxPropertySetHandle* props) {
  Param* param = param_of(handle, "paramGetPropertySet");
  if (!param) return kOfxStatErrBadHandle;
  if (!props) return refuse("paramGetPropertySet", kOfxStatErrValue, "parameter", param->name(), "null result pointer");
  *props = param->props().handle();
  return kOfxStatOK;
}

// Reads at the instance's current time, so an animated parameter gives its value at the frame the
// plug-in stands on. The arguments after the handle are output pointers that must fit the
// parameter's type.
OfxStatus paramGetValue(OfxParamHandle handle, ...) {
  OfxStatus status;
  Param* param = valued(handle, "paramGetValue", &status);
  if (!param) return status;
  va_list args;
  va_start(args, handle);
  status = get_at(*param, instance_of(*param).current_time(), args);
  va_end(args);
  return status;
}

OfxStatus paramGetValueAtTime(OfxParamHandle handle, OfxTime time, ...) {
  OfxStatus status;
  Param* param = valued(handle, "paramGetValueAtTime", &status);
  if (!param) return status;
  va_list args;
  va_start(args, time);
  status = get_at(*param, time, args);
  va_end(args);
  return status;
}

// Expects one double pointer for each dimension, so a two-dimensional parameter reads two of them.
// The kind is checked before the list is opened.
OfxStatus paramGetDerivative(OfxParamHandle handle, OfxTime time, ...) {
  OfxStatus status;
  Param* param = valued(handle, "paramGetDerivative", &status);
  if (!param) return status;
  if (param->info().kind != ValueKind::real)
    return refuse("paramGetDerivative", kOfxStatErrUnsupported, "parameter", param->name(),
                  "derivatives exist for double-valued parameters only");
  va_list args;
  va_start(args, time);
  for (int i = 0; i < param->info().dimension; ++i) *va_arg(args, double*) = param->derivative_at(time, i);
  va_end(args);
  return kOfxStatOK;
}

// Like paramGetDerivative, it writes one double for each dimension, here the integral from time1
// to time2.
OfxStatus paramGetIntegral(OfxParamHandle handle, OfxTime time1, OfxTime time2, ...) {
  OfxStatus status;
  Param* param = valued(handle, "paramGetIntegral", &status);
  if (!param) return status;
  if (param->info().kind != ValueKind::real)
    return refuse("paramGetIntegral", kOfxStatErrUnsupported, "parameter", param->name(),
                  "integrals exist for double-valued parameters only");
  va_list args;
  va_start(args, time2);
  for (int i = 0; i < param->info().dimension; ++i) *va_arg(args, double*) = param->integral(time1, time2, i);
  va_end(args);
  return kOfxStatOK;
}

// Passes no time, which leaves set_at to choose between a key at the current time and the constant
// value.
OfxStatus paramSetValue(OfxParamHandle handle, ...) {
  OfxStatus status;
  Param* param = valued(handle, "paramSetValue", &status);
  if (!param) return status;
  va_list args;
  va_start(args, handle);
  status = set_at("paramSetValue", *param, std::nullopt, args);
  va_end(args);
  return status;
}

// The time is passed on, so this sets a key even on a parameter that had none.
OfxStatus paramSetValueAtTime(OfxParamHandle handle, OfxTime time, ...) {
  OfxStatus status;
  Param* param = valued(handle, "paramSetValueAtTime", &status);
  if (!param) return status;
  va_list args;
  va_start(args, time);
  status = set_at("paramSetValueAtTime", *param, time, args);
  va_end(args);
  return status;
}

OfxStatus paramGetNumKeys(OfxParamHandle handle, unsigned int* count) {
  OfxStatus status;
  Param* param = valued(handle, "paramGetNumKeys", &status);
  if (!param) return status;
  if (!count) return refuse("paramGetNumKeys", kOfxStatErrValue, "parameter", param->name(), "null result pointer");
  *count = static_cast<unsigned int>(param->keys().size());
  return kOfxStatOK;
}

OfxStatus paramGetKeyTime(OfxParamHandle handle, unsigned int nth, OfxTime* time) {
  OfxStatus status;
  Param* param = valued(handle, "paramGetKeyTime", &status);
  if (!param) return status;
  if (!time) return refuse("paramGetKeyTime", kOfxStatErrValue, "parameter", param->name(), "null result pointer");
  // The index is unsigned, so one comparison covers the range. With three keys, 0 to 2 are valid
  // and 3 is refused as "key 3 of 3".
  if (nth >= param->keys().size())
    return refuse("paramGetKeyTime", kOfxStatErrBadIndex, "parameter", param->name(),
                  "key " + std::to_string(nth) + " of " + std::to_string(param->keys().size()));
  *time = std::next(param->keys().begin(), nth)->first;
  return kOfxStatOK;
}

// Direction 0 wants a key at exactly this time, a positive one the next key after it, a negative
// one the last key before it. With keys at 0, 10 and 20 and time 10, the results are index 1, 2
// and 0.
OfxStatus paramGetKeyIndex(OfxParamHandle handle, OfxTime time, int direction, int* index) {
  OfxStatus status;
  Param* param = valued(handle, "paramGetKeyIndex", &status);
  if (!param) return status;
  if (!index) return refuse("paramGetKeyIndex", kOfxStatErrValue, "parameter", param->name(), "null result pointer");
  const auto& keys = param->keys();
  int i = 0;
  // For a negative direction neither condition can hold, so this loop finds nothing and the
  // backward search below decides.
  for (auto it = keys.begin(); it != keys.end(); ++it, ++i) {
    if ((direction == 0 && it->first == time) || (direction > 0 && it->first > time)) {
      *index = i;
      return kOfxStatOK;
    }
  }
  if (direction < 0) {
    // The backward walk starts at the last index and counts down with the iterator. With no keys
    // the loop does not run.
    i = static_cast<int>(keys.size()) - 1;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it, --i)
      if (it->first < time) {
        *index = i;
        return kOfxStatOK;
      }
  }
  // Finding no key is an ordinary answer: index is left untouched and no misuse is recorded.
  return kOfxStatFailed;
}

OfxStatus paramDeleteKey(OfxParamHandle handle, OfxTime time) {
  OfxStatus status;
  Param* param = valued(handle, "paramDeleteKey", &status);
  if (!param) return status;
  if (instance_of(*param).rendering())
    return refuse("paramDeleteKey", kOfxStatFailed, "parameter", param->name(), "parameters cannot change during render");
  // The time must equal the key's time exactly; erase returns 0 when nothing matched, and that is
  // refused.
  if (param->keys().erase(time) == 0)
    return refuse("paramDeleteKey", kOfxStatErrBadIndex, "parameter", param->name(), "no key at time " + std::to_string(time));
  instance_of(*param).plugin_edited(param->name());
  return kOfxStatOK;
}

OfxStatus paramDeleteAllKeys(OfxParamHandle handle) {
  OfxStatus status;
  Param* param = valued(handle, "paramDeleteAllKeys", &status);
  if (!param) return status;
  if (instance_of(*param).rendering())
    return refuse("paramDeleteAllKeys", kOfxStatFailed, "parameter", param->name(), "parameters cannot change during render");
  // The value where the plug-in stands stays the parameter's value.
  param->set_value(param->value_at(instance_of(*param).current_time()));
  // Cleared only after value_at has read the keys; in the other order the animated value at the
  // current time would be lost.
  param->keys().clear();
  instance_of(*param).plugin_edited(param->name());
  return kOfxStatOK;
}

// Both handles must pass valued(), and the types must be equal. The offset is added to the time of
// each copied key, and plugin_edited is called once for the target, however many keys are copied.
OfxStatus paramCopy(OfxParamHandle to_handle, OfxParamHandle from_handle, OfxTime offset, const OfxRangeD* range) {
  OfxStatus status;
  Param* to = valued(to_handle, "paramCopy", &status);
  if (!to) return status;
  Param* from = valued(from_handle, "paramCopy", &status);
  if (!from) return status;
  if (to->type() != from->type())
    return refuse("paramCopy", kOfxStatErrValue, "parameter", to->name(), "cannot copy from a " + from->type() + " parameter");
  if (instance_of(*to).rendering())
    return refuse("paramCopy", kOfxStatFailed, "parameter", to->name(), "parameters cannot change during render");
  // The constant value is copied whether or not a range is given.
  to->set_value(from->constant_value());
  // Without a range the source's keys replace the target's. With one, the target keeps its keys
  // and the copied ones are set among them.
  if (!range) to->keys().clear();
  // The range is tested against the source time, before the offset, and includes both ends. With
  // range 10 to 20 and offset 5, a key at 20 is copied to 25, while one at 21 is left out.
  for (const auto& [time, value] : from->keys())
    if (!range || (time >= range->min && time <= range->max)) to->set_key(time + offset, value);
  instance_of(*to).plugin_edited(to->name());
  return kOfxStatOK;
}

// Blocks may nest: edit_depth counts the open ones, while edit_blocks gathers the name of each
// block begun, empty if the name is null.
OfxStatus paramEditBegin(OfxParamSetHandle handle, const char* name) {
  ParamSet* set = set_of(handle, "paramEditBegin");
  if (!set) return kOfxStatErrBadHandle;
  if (host()->tracing()) host()->trace(Call{"paramEditBegin", "parameter set", name ? name : ""});
  ++set->edit_depth;
  set->edit_blocks.emplace_back(name ? name : "");
  return kOfxStatOK;
}

OfxStatus paramEditEnd(OfxParamSetHandle handle) {
  ParamSet* set = set_of(handle, "paramEditEnd");
  if (!set) return kOfxStatErrBadHandle;
  if (host()->tracing()) host()->trace(Call{"paramEditEnd", "parameter set", ""});
  // Tested before the decrement, so an end without a begin cannot push the depth below zero.
  if (set->edit_depth == 0) return refuse("paramEditEnd", kOfxStatFailed, "parameter set", "", "no edit block is open");
  --set->edit_depth;
  return kOfxStatOK;
}

// The entries are matched to the suite's members by position, so their order must follow the
// OfxParameterSuiteV1 declaration.
const OfxParameterSuiteV1 suite = {
    paramDefine,         paramGetHandle,   paramSetGetPropertySet, paramGetPropertySet, paramGetValue,
    paramGetValueAtTime, paramGetDerivative, paramGetIntegral,     paramSetValue,       paramSetValueAtTime,
    paramGetNumKeys,     paramGetKeyTime,  paramGetKeyIndex,       paramDeleteKey,      paramDeleteAllKeys,
    paramCopy,           paramEditBegin,   paramEditEnd,
};

}  // namespace

const OfxParameterSuiteV1* parameter_suite() { return &suite; }

}  // namespace velumbra::host
