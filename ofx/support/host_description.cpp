#include "ofx/support/host_description.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "ofx/api/ofxGPURender.h"
#include "ofx/api/ofxImageEffect.h"
#include "ofx/api/ofxParam.h"
#include "ofx/support/property_set.h"
#include "ofx/support/status.h"
#include "ofx/support/suites.h"

namespace OFX {
namespace {

std::mutex publish_mutex;
std::atomic<const ImageEffectHostDescription*> published{nullptr};
std::unique_ptr<const ImageEffectHostDescription> owner;

// Properties that a host of an older standard may lack read as their default.
int optional_int(const PropertySet& props, const char* name, int fallback, int index = 0) {
  try {
    return props.getInt(name, index);
  } catch (const Exception::Suite&) {
    return fallback;
  }
}

std::string optional_string(const PropertySet& props, const char* name, const std::string& fallback) {
  try {
    return props.getString(name);
  } catch (const Exception::Suite&) {
    return fallback;
  }
}

template <typename E, typename Convert>
std::vector<E> string_list(const PropertySet& props, const char* name, Convert convert) {
  std::vector<E> values;
  int n = 0;
  try {
    n = props.getDimension(name);
  } catch (const Exception::Suite&) {
    return values;
  }
  for (int i = 0; i < n; ++i) values.push_back(convert(props.getString(name, i)));
  return values;
}

}  // namespace

const ImageEffectHostDescription* getImageEffectHostDescription() {
  const ImageEffectHostDescription* d = published.load(std::memory_order_acquire);
  if (!d) throw Exception::HostInadequate("the host description is read before the load action");
  return d;
}

namespace Private {

void read_host_description() {
  const PropertySet props(suites().host->host);
  auto d = std::make_unique<ImageEffectHostDescription>();
  d->hostName = props.getString(kOfxPropName);
  d->hostLabel = optional_string(props, kOfxPropLabel, d->hostName);
  d->versionMajor = optional_int(props, kOfxPropVersion, 0, 0);
  d->versionMinor = optional_int(props, kOfxPropVersion, 0, 1);
  d->versionMicro = optional_int(props, kOfxPropVersion, 0, 2);
  d->versionLabel = optional_string(props, kOfxPropVersionLabel, "");
  d->hostIsBackground = optional_int(props, kOfxImageEffectHostPropIsBackground, 0) != 0;
  d->supportsOverlays = optional_int(props, kOfxImageEffectPropSupportsOverlays, 0) != 0;
  d->supportsMultiResolution = optional_int(props, kOfxImageEffectPropSupportsMultiResolution, 0) != 0;
  d->supportsTiles = optional_int(props, kOfxImageEffectPropSupportsTiles, 0) != 0;
  d->temporalClipAccess = optional_int(props, kOfxImageEffectPropTemporalClipAccess, 0) != 0;
  d->supportsMultipleClipDepths = optional_int(props, kOfxImageEffectPropSupportsMultipleClipDepths, 0) != 0;
  d->supportsMultipleClipPARs = optional_int(props, kOfxImageEffectPropSupportsMultipleClipPARs, 0) != 0;
  d->supportsStringAnimation = optional_int(props, kOfxParamHostPropSupportsStringAnimation, 0) != 0;
  d->supportsChoiceAnimation = optional_int(props, kOfxParamHostPropSupportsChoiceAnimation, 0) != 0;
  d->supportsBooleanAnimation = optional_int(props, kOfxParamHostPropSupportsBooleanAnimation, 0) != 0;
  d->supportsCustomInteract = optional_int(props, kOfxParamHostPropSupportsCustomInteract, 0) != 0;
  d->supportsStrChoice = optional_int(props, kOfxParamHostPropSupportsStrChoice, 0) != 0;
  d->supportsOpenCLRender = optional_string(props, kOfxImageEffectPropOpenCLRenderSupported, "false") != "false";
  d->supportedContexts = string_list<ContextEnum>(props, kOfxImageEffectPropSupportedContexts, context_from_string);
  d->supportedPixelDepths =
      string_list<BitDepthEnum>(props, kOfxImageEffectPropSupportedPixelDepths, bit_depth_from_string);
  d->supportedComponents =
      string_list<PixelComponentEnum>(props, kOfxImageEffectPropSupportedComponents, components_from_string);
  std::lock_guard lock(publish_mutex);
  owner = std::move(d);
  published.store(owner.get(), std::memory_order_release);
}

}  // namespace Private
}  // namespace OFX
