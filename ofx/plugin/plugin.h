#pragma once
// The effect instance the factory creates: fixes the feature-group masks and answers the render
// action, the last catch point of the render road.

#include "ofx/plugin/interaction.h"

namespace velumbra::ofx {

class Plugin : public Interaction {
 public:
  // The masks of the factory that registered the effect, so that an instance has the contexts
  // whose parameters the host was given.
  Plugin(OfxImageEffectHandle handle, const std::shared_ptr<platform::User>& user,
         plugin::Group first = plugin::group::shipped_first, plugin::Group second = plugin::group::shipped_second);

  // Every failure becomes one host message, then the action fails: kOfxStatErrMemory for texture
  // memory, kOfxStatFailed otherwise. The host never gets success with an unwritten output.
  void render(const OFX::RenderArguments& args) override;
  // Gives back the device memory the GPU layer keeps for speed (released textures, programs).
  void purgeCaches() override;

  // False for the two window sizes the effect leaves alone (200×180 and 550×500): their frames
  // get the source unchanged.
  static bool check_rendering(const OFX::RenderArguments& args);

 private:
  void render_frame(const OFX::RenderArguments& args);
  [[noreturn]] void fail(const std::string& text, OfxStatus status);
};

}  // namespace velumbra::ofx
