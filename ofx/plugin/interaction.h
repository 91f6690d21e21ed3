#pragma once
// The effect instance: owns its state, its state processor and its own contexts (created by the
// same mask as the factory's), and shares the per-user container. One lock per instance guards
// the state, since the effect is declared fully thread-safe: renders on several host threads and
// parameter edits may reach one instance at the same time.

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
  // Hands the edit to every present context in list order.
  void changedParam(const OFX::InstanceChangedArgs& args, const std::string& name) override;

  // Held by the on-screen overlays while they touch parameters, never by a render or by the
  // instance's own operations, so no frame waits on a drag. Recursive: a pen-down handler moves
  // the centre through the pen-motion handler.
  static inline std::recursive_mutex mutex;

 protected:
  OFX::Clip* output_clip_ = nullptr;
  OFX::Clip* source_clip_ = nullptr;

 private:
  State update_state_locked(const OFX::RenderArguments& args);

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
};

}  // namespace velumbra::ofx
