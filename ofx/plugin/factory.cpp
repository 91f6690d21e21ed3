#include "ofx/plugin/factory.h"

#include "core/log.h"
#include "gpu/device.h"
#include "engine/defaults.h"
#include "engine/output/overlay_images.h"
#include "ofx/plugin/host_rules.h"
#include "ofx/plugin/plugin.h"
#include "ofx/plugin/position_overlay.h"
#include "platform/user.h"
#include "profiles/camera/profile_storage.h"
#include "lut/container/lut_keys.h"

namespace velumbra {

namespace ofx::VelumbraGrainOpenCL_x86_64::v4 {

namespace {

// Both profile databases read-only; the preference store stays writable.
constexpr platform::UserHolder::PermissionMask user_access =
    platform::UserHolder::camera_profiles_read_only | platform::UserHolder::film_profiles_read_only;

std::shared_ptr<platform::User> make_user(const std::string& identifier) {
  auto user = std::make_shared<platform::User>(identifier, user_access);
  // A broken camera database is reported in the log now, at registration; the plug-in goes on.
  (void)user->get_camera_profile_storage()->get_ids();
  return user;
}

}  // namespace

Factory::Factory(const std::string& identifier, const std::string& name, const std::string& description,
                 plugin::Group first, plugin::Group second)
    : OFX::PluginFactoryHelper<Factory>(identifier, version_major, version_minor),
      identifier_(identifier),
      name_(name),
      description_(description),
      first_(first),
      second_(second),
      user_(make_user(identifier)),
      contexts_(first, second, user_, nullptr) {}

Factory::~Factory() = default;

void Factory::load() {
  const OFX::ImageEffectHostDescription* host = OFX::getImageEffectHostDescription();
  Defaults::set_host(Defaults::host_default);
  Defaults::set_overlay_type(Defaults::overlay_host);
  Defaults::set_camera_supported(
      camera_supported_on(host->hostName, host->versionMajor, Defaults::is_camera_supported()));
  Defaults::set_aces_supported(false);

  // A missing key only makes enciphered LUT containers unreadable; everything else works.
  if (Error error = lut_keys::load(identifier_)) log::warning(true, "LUT container settings: %s", error.message().c_str());
  if (auto key = lut_keys::require_key()) Defaults::key = std::move(*key);
}

// A host that unloads the plug-in gets every device object back: nothing process-wide keeps a
// queue, context or buffer once the library is gone.
void Factory::unload() {
  overlay::clear_caches();
  device::release_caches();
}

void Factory::describe(OFX::ImageEffectDescriptor& descriptor) {
  descriptor.setVersion(version_major, version_minor, version_micro, version_build, identifier_);
  const std::string label = name_ + " " + std::to_string(version_major) + "." + std::to_string(version_minor) + "." +
                            std::to_string(version_micro);
  descriptor.setLabels(label, label, description_);
  descriptor.setPluginGrouping("Film Emulation");
  descriptor.setPluginDescription(description_);
  descriptor.addSupportedContext(OFX::eContextFilter);
  descriptor.addSupportedContext(OFX::eContextGeneral);
  descriptor.addSupportedBitDepth(OFX::eBitDepthFloat);
  // The vignette centre's overlay works on the vignette parameters, which only that context
  // declares; on any other instance the host's interact creation would fail.
  if (plugin::group::has(first_, plugin::group::vignette)) {
    descriptor.setOverlayInteractDescriptor(new PositionOverlayDescriptor<VignetteCenterInteractParam>);
  }
  descriptor.setSingleInstance(false);
  // Every render call draws its own grain: strips of one frame rendered on several threads could not
  // agree, and the device already renders each frame in parallel.
  descriptor.setHostFrameThreading(false);
  descriptor.setTemporalClipAccess(false);
  descriptor.setRenderTwiceAlways(false);
  descriptor.setSupportsMultipleClipPARs(false);
  descriptor.setSupportsMultiResolution(false);
  descriptor.setSupportsTiles(false);
  descriptor.setRenderThreadSafety(OFX::eRenderFullySafe);
  descriptor.setSupportsOpenCLRender(true);
  descriptor.setNoSpatialAwareness(true);
}

void Factory::describeInContext(OFX::ImageEffectDescriptor& descriptor, OFX::ContextEnum context) {
  OFX::ClipDescriptor* source = descriptor.defineClip(kOfxImageEffectSimpleSourceClipName);
  source->addSupportedComponent(OFX::ePixelComponentRGBA);
  source->setTemporalClipAccess(false);
  source->setSupportsTiles(false);
  source->setIsMask(false);

  OFX::ClipDescriptor* output = descriptor.defineClip(kOfxImageEffectOutputClipName);
  output->addSupportedComponent(OFX::ePixelComponentRGBA);
  output->setSupportsTiles(false);
  output->setTemporalClipAccess(false);
  output->setIsMask(false);

  OFX::PageParamDescriptor* page = descriptor.definePageParam("main_page");
  for (const auto& effect_context : contexts_.in_order(describe_order)) {
    if (effect_context) effect_context->describe(*page, descriptor, context);
  }
}

OFX::ImageEffect* Factory::createInstance(OfxImageEffectHandle handle, OFX::ContextEnum) {
  return new Plugin(handle, user_, first_, second_);
}

}  // namespace ofx::VelumbraGrainOpenCL_x86_64::v4

}  // namespace velumbra
