#pragma once
// The effect instance: owns its state, its state processor and its own contexts (created by the
// same mask as the factory's), and shares the per-user container. One lock per instance guards
// the state, since the effect is declared fully thread-safe: renders on several host threads and
// parameter edits may reach one instance at the same time. A button's application runs without
// that lock, so frames go on rendering while it is open.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/pipeline/state_processor.h"
#include "engine/state.h"
#include "ofx/plugin/context_set.h"
#include "ofx/plugin/group.h"
#include "ofx/support/support.h"

namespace velumbra::platform {
class User;
}

namespace velumbra::ofx {

class Interaction : public OFX::ImageEffect {
 public:
  Interaction(OfxImageEffectHandle handle, std::shared_ptr<platform::User> user, plugin::Group first,
              plugin::Group second);
  ~Interaction() override;

  // Folds every context's parameters at the render time into the instance's state, adds the
  // per-frame values, and returns the result: the frame's own copy.
  State update_state(const OFX::RenderArguments& args);
  // The per-frame values alone, without asking the contexts.
  void render_state(const OFX::RenderArguments& args);

  // Always false: every frame is rendered.
  bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& identity_clip, double& identity_time) override;
  // Hands the edit to every present context in list order. A button first starts its
  // application and waits for it to exit; after the profile fetcher every context refreshes its
  // choice lists from the databases the fetcher may have changed.
  void changedParam(const OFX::InstanceChangedArgs& args, const std::string& name) override;

  // Start the external LUT generator (with the state as a new preset file) or the profile
  // fetcher and wait until it exits. Every failure becomes one host error message naming the
  // application ("Lut generator: ...", "Profile fetcher: ..."); nothing is thrown.
  void open_lut_generator();
  void open_profile_fetcher();

  // Held by the on-screen overlays while they touch parameters, never by a render or by the
  // instance's own operations, so no frame waits on a drag. Recursive: a pen-down handler moves
  // the centre through the pen-motion handler.
  static inline std::recursive_mutex mutex;

 protected:
  OFX::Clip* output_clip_ = nullptr;
  OFX::Clip* source_clip_ = nullptr;

 private:
  State update_state_locked(const OFX::RenderArguments& args);
  // A copy of the state taken under the lock.
  State copy_state() const;
  // Runs `body`; its error or exception becomes an error message "<application>: <text>".
  void report_failure(const char* application, const std::function<Error()>& body);

  plugin::Group first_;
  plugin::Group second_;
  // Guards state_ and state_processor_. Recursive: a host may answer a parameter write of
  // changedParam with a nested instance-changed action on the same thread.
  mutable std::recursive_mutex mutex_;
  State state_;
  ContextSet contexts_;
  std::vector<std::shared_ptr<EffectContext>> list_;
  StateProcessor state_processor_;
  std::shared_ptr<platform::User> user_;
  // Fetched when the host has them; presses are recognised by name alone, so they are not read.
  OFX::PushButtonParam* update_button_ = nullptr;
  OFX::PushButtonParam* export_button_ = nullptr;
};

}  // namespace velumbra::ofx
