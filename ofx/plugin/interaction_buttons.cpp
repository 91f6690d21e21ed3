// The effect instance's button operations: start an external application of the plug-in bundle,
// hand it its command line and wait until it exits, reporting every failure to the host.

#include <exception>

#include "gpu/device.h"
#include "ofx/plugin/application_buttons.h"
#include "ofx/plugin/installation_path.h"
#include "ofx/plugin/interaction.h"
#include "platform/launcher.h"
#include "platform/preset_file.h"
#include "platform/user.h"

namespace velumbra::ofx {

namespace {

// The launcher gives no text for a bundle it cannot read at all; the user needs to know which.
Error naming_bundle(const Error& error, const std::string& bundle) {
  if (error.message().find(bundle) != std::string::npos) return error;
  return Error(error.condition(), message_string("application bundle %s is missing or cannot be read", bundle.c_str()));
}

}  // namespace

void Interaction::report_failure(const char* application, const std::function<Error()>& body) {
  std::string text;
  try {
    if (Error error = body()) text = error.message();
  } catch (const std::exception& exception) {
    text = exception.what();
  } catch (...) {
    OFX::Log::error(true, "%s: unknown", application);
    return;
  }
  if (text.empty()) return;
  OFX::Log::error(true, "%s: %s", application, text.c_str());
  const std::string message = std::string(application) + ": " + text;
  sendMessage(OFX::eMessageError, message, message);
}

void Interaction::open_lut_generator() {
  report_failure("Lut generator", [this]() -> Error {
    const std::string installation = get_installation_path();
    const std::string bundle = application_bundle(installation, lut_generator_bundle_name);
    OFX::Log::print(" **** Velumbra open lut generator : %s ", bundle.c_str());
    platform::Launcher launcher;
    if (Error error = launcher.set_url(bundle)) return naming_bundle(error, bundle);
    if (!user_) return Error(CommonError::exception, "user container error");
    // Without its preset the generator would be handed an empty file, or somebody else's.
    auto preset = platform::write_preset_file(*user_, copy_state());
    if (!preset) return preset.error();
    const std::string gpu_lib = device::get_lib_path();
    OFX::Log::print(" **** Velumbra open lut generator state file: %s ", preset->c_str());
    OFX::Log::print(" **** Velumbra open lut generator gpu lib: %s ", gpu_lib.c_str());
    OFX::Log::print(" **** Velumbra open lut generator bundle path: %s ", installation.c_str());
    launcher.set_arguments(lut_generator_arguments(user_->get_app_id(), gpu_lib, installation, *preset));
    return launcher.open(true);
  });
}

void Interaction::open_profile_fetcher() {
  report_failure("Profile fetcher", [this]() -> Error {
    const std::string bundle = application_bundle(get_installation_path(), profile_fetcher_bundle_name);
    OFX::Log::print(" **** Velumbra open profile fetcher : %s... ", bundle.c_str());
    platform::Launcher launcher;
    if (Error error = launcher.set_url(bundle)) return naming_bundle(error, bundle);
    if (!user_) return {};
    launcher.set_arguments(profile_fetcher_arguments(user_->get_app_id()));
    return launcher.open(true);
  });
}

}  // namespace velumbra::ofx
