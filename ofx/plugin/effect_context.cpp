/*
 * Gives the neutral behaviour of a context: nothing is declared and each state operation returns
 * the state it was given, so a derived context overrides just the steps it needs.
 */
#include "ofx/plugin/effect_context.h"

#include "platform/user.h"

namespace velumbra::ofx {

EffectContext::EffectContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                             OFX::ImageEffect* effect)
    : effect_(effect), first_(first), second_(second), user_(user) {}

EffectContext::~EffectContext() = default;

void EffectContext::describe(OFX::PageParamDescriptor&, OFX::ImageEffectDescriptor&, OFX::ContextEnum) {}

State EffectContext::changed_param(State state, const OFX::InstanceChangedArgs&, const std::string&) {
  return state;
}

State EffectContext::update_selectors(State state, const OFX::InstanceChangedArgs&, const std::string&) {
  return state;
}

State EffectContext::update_state(State state, const OFX::RenderArguments&) { return state; }

const State& EffectContext::default_state() const {
  // Built on the first call and const from then on, so callers share one object and need no copy.
  static const State state;
  return state;
}

}  // namespace velumbra::ofx
