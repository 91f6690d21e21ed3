#include "ofx/plugin/interaction.h"

#include "ofx/plugin/include_marks.h"
#include "platform/user.h"

namespace velumbra::ofx {

Interaction::Interaction(OfxImageEffectHandle handle, std::shared_ptr<platform::User> user, plugin::Group first,
                         plugin::Group second)
    : OFX::ImageEffect(handle),
      first_(first),
      second_(second),
      contexts_(first, second, user, this),
      list_(contexts_.in_order(list_order)),
      user_(std::move(user)) {
  set_include_marks(state_, first_);
  output_clip_ = fetchClip(kOfxImageEffectOutputClipName);
  source_clip_ = fetchClip(kOfxImageEffectSimpleSourceClipName);
  // The state holds the parameters at time 0 and the state processor has run once before the
  // first frame.
  update_state(OFX::RenderArguments{});
}

Interaction::~Interaction() = default;

State Interaction::update_state_locked(const OFX::RenderArguments& args) {
  for (const auto& context : list_) {
    if (context) state_ = context->update_state(state_, args);
  }
  state_processor_.process(state_);
  return state_;
}

State Interaction::update_state(const OFX::RenderArguments& args) {
  std::lock_guard lock(mutex_);
  return update_state_locked(args);
}

void Interaction::render_state(const OFX::RenderArguments&) {
  std::lock_guard lock(mutex_);
  state_processor_.process(state_);
}

bool Interaction::isIdentity(const OFX::IsIdentityArguments&, OFX::Clip*&, double&) { return false; }

void Interaction::changedParam(const OFX::InstanceChangedArgs& args, const std::string& name) {
  std::lock_guard lock(mutex_);
  for (const auto& context : list_) {
    if (context) state_ = context->changed_param(state_, args, name);
  }
}

}  // namespace velumbra::ofx
