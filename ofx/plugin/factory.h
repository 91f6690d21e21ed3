/*
 * Joins the plug-in's identity constants to the object that answers the host's actions.
 * Construction makes one user and a context set without an effect; describeInContext() walks that
 * set to declare the parameters, while createInstance() gives the same user and both masks to a
 * new Plugin. load() fills process-wide defaults, and unload() clears process-wide caches.
 */
#pragma once
// The plug-in's one effect factory: load, describe, describe-in-context and create-instance.

#include <memory>
#include <string>

#include "ofx/plugin/context_set.h"
#include "ofx/plugin/group.h"
#include "ofx/plugin/installation_path.h"
#include "ofx/support/support.h"

namespace velumbra {

namespace platform {
class User;
}

// The reverse-domain OpenFX identifier; also the per-user container's application id, which
// names the user's storage folder.
inline constexpr const char* plugin_identifier = "org.velumbra.grain.v4";
inline constexpr const char* product_name = "Velumbra Grain";
inline constexpr const char* product_description =
    "Velumbra Grain OFX Plugin is a tool for create realistic film grain emulation.";
// Major, minor and micro make up the label's 4.1.0; the build number goes to the descriptor's
// version but not into the label.
inline constexpr int version_major = 4;
inline constexpr int version_minor = 1;
inline constexpr int version_micro = 0;
inline constexpr int version_build = 614;

namespace ofx::VelumbraGrainOpenCL_x86_64::v4 {

class Factory : public OFX::PluginFactoryHelper<Factory> {
 public:
  Factory(const std::string& identifier, const std::string& name, const std::string& description,
          plugin::Group first, plugin::Group second);
  ~Factory() override;

  void load() override;
  void unload() override;
  void describe(OFX::ImageEffectDescriptor& descriptor) override;
  void describeInContext(OFX::ImageEffectDescriptor& descriptor, OFX::ContextEnum context) override;
  OFX::ImageEffect* createInstance(OfxImageEffectHandle handle, OFX::ContextEnum context) override;

 private:
  std::string identifier_;
  std::string name_;
  std::string description_;
  plugin::Group first_;
  plugin::Group second_;
  // Stands before contexts_ because members are built in declaration order and the context set is
  // given this user.
  std::shared_ptr<platform::User> user_;
  ContextSet contexts_;  // describe-only copies
};

}  // namespace ofx::VelumbraGrainOpenCL_x86_64::v4

}  // namespace velumbra
