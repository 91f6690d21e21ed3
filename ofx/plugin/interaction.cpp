#include "ofx/plugin/interaction.h"

#include "ofx/plugin/application_buttons.h"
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
  if (paramExists("updateButton")) update_button_ = fetchPushButtonParam("updateButton");
  if (paramExists("exportButton")) export_button_ = fetchPushButtonParam("exportButton");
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

State Interaction::copy_state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void Interaction::render_state(const OFX::RenderArguments&) {
  std::lock_guard lock(mutex_);
  state_processor_.process(state_);
}

bool Interaction::isIdentity(const OFX::IsIdentityArguments&, OFX::Clip*&, double&) { return false; }

void Interaction::changedParam(const OFX::InstanceChangedArgs& args, const std::string& name) {
  // The applications run without the lock: a render never waits on a button.
  const ButtonAction action = button_action(name);
  if (action == ButtonAction::lut_generator) {
    // The export options ask for no render, so the state may not hold them yet: the preset takes
    // every parameter as it stands at the press.
    {
      std::lock_guard lock(mutex_);
      update_state_locked(OFX::RenderArguments{.time = args.time, .renderScale = args.renderScale});
    }
    open_lut_generator();
  }
  if (action == ButtonAction::profile_fetcher) open_profile_fetcher();

  std::lock_guard lock(mutex_);
  if (action == ButtonAction::profile_fetcher) {
    for (const auto& context : list_) {
      if (context) state_ = context->update_selectors(state_, args, name);
    }
  }
  for (const auto& context : list_) {
    if (context) state_ = context->changed_param(state_, args, name);
  }
}

}  // namespace velumbra::ofx
