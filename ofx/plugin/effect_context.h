#pragma once
// The base of every effect context: one group of host parameters, declared at describe time,
// fetched for an instance, and folded into the context's record of the effect state. Every
// operation takes the state by value and returns the new state; an override hands the state to
// the base operation first and goes on with the copy it returns.

#include <memory>
#include <string>

#include "engine/state.h"
#include "ofx/plugin/group.h"
#include "ofx/support/support.h"

namespace velumbra::platform {
class User;
}

namespace velumbra::ofx {

class EffectContext {
 public:
  // `effect` is null for the describe-only copies the factory keeps; they fetch nothing.
  EffectContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                OFX::ImageEffect* effect);
  virtual ~EffectContext();
  EffectContext(const EffectContext&) = delete;
  EffectContext& operator=(const EffectContext&) = delete;

  virtual void describe(OFX::PageParamDescriptor& page, OFX::ImageEffectDescriptor& descriptor,
                        OFX::ContextEnum context);
  virtual State changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name);
  virtual State update_selectors(State state, const OFX::InstanceChangedArgs& args, const std::string& name);
  virtual State update_state(State state, const OFX::RenderArguments& args);
  // The one default state of the process: slider defaults and ranges come from it, so declared
  // defaults and a fresh instance state cannot disagree.
  virtual const State& default_state() const;

  const std::shared_ptr<platform::User>& get_user() const { return user_; }

 protected:
  OFX::ImageEffect* effect() const { return effect_; }
  plugin::Group first_mask() const { return first_; }
  plugin::Group second_mask() const { return second_; }

  // The handle of `name` when the effect has that parameter, else null (also without effect).
  template <typename Param, Param* (OFX::ParamSet::*Fetch)(const std::string&)>
  Param* fetch(const std::string& name) const {
    if (!effect_ || !effect_->paramExists(name)) return nullptr;
    return (effect_->*Fetch)(name);
  }
  OFX::DoubleParam* fetch_double(const std::string& name) const {
    return fetch<OFX::DoubleParam, &OFX::ParamSet::fetchDoubleParam>(name);
  }
  OFX::BooleanParam* fetch_boolean(const std::string& name) const {
    return fetch<OFX::BooleanParam, &OFX::ParamSet::fetchBooleanParam>(name);
  }

  // Folds a slider's value at `time` into a float field of the state, as it stands: no clamping,
  // no scaling. A parameter the host does not have leaves the field as it came.
  static void fold_value(OFX::DoubleParam* param, double time, float& field) {
    if (param) field = static_cast<float>(param->getValueAtTime(time));
  }

 private:
  OFX::ImageEffect* effect_;
  plugin::Group first_;
  plugin::Group second_;
  std::shared_ptr<platform::User> user_;
};

}  // namespace velumbra::ofx
