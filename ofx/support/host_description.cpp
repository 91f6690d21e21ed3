/*
 * Reads the host's properties into one description during the load action and hands out a
 * read-only pointer to it afterwards. The description is filled in completely as a local object
 * and only then published, so a failed read publishes nothing. Readers take the pointer from an
 * atomic without locking, and asking before the first successful load throws.
 */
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
// Readers use this pointer; the unique_ptr below only keeps the object alive.
std::atomic<const ImageEffectHostDescription*> published{nullptr};
std::unique_ptr<const ImageEffectHostDescription> owner;

// Reads a property with several strings and converts each one. Only the size query is inside the
// try: a property the host lacks gives an empty list, while an error from convert is passed on and
// fails the load.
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
  // The acquire pairs with the release in read_host_description(), so a thread that sees the
  // pointer also sees every field filled in.
  const ImageEffectHostDescription* d = published.load(std::memory_order_acquire);
  if (!d) throw Exception::HostInadequate("the host description is read before the load action");
  return d;
}

namespace Private {

// Needs the suites to be loaded, since the host's property set is reached through them. The host
// name has no fallback, whereas the optional properties fall back to a default.
void read_host_description() {
  const PropertySet props(suites().host->host);
  auto d = std::make_unique<ImageEffectHostDescription>();
  d->hostName = props.getString(kOfxPropName);
  d->hostLabel = props.getStringOr(kOfxPropLabel, d->hostName);
  // The second argument is the fallback and the third the index. A host that stores only 3 and 1
  // is meant to read as 3.1.0.
  d->versionMajor = props.getIntOr(kOfxPropVersion, 0, 0);
  d->versionMinor = props.getIntOr(kOfxPropVersion, 0, 1);
  d->versionMicro = props.getIntOr(kOfxPropVersion, 0, 2);
  d->versionLabel = props.getStringOr(kOfxPropVersionLabel, "");
  d->hostIsBackground = props.getIntOr(kOfxImageEffectHostPropIsBackground, 0) != 0;
  d->supportsOverlays = props.getIntOr(kOfxImageEffectPropSupportsOverlays, 0) != 0;
  d->supportsMultiResolution = props.getIntOr(kOfxImageEffectPropSupportsMultiResolution, 0) != 0;
  d->supportsTiles = props.getIntOr(kOfxImageEffectPropSupportsTiles, 0) != 0;
  d->temporalClipAccess = props.getIntOr(kOfxImageEffectPropTemporalClipAccess, 0) != 0;
  d->supportsMultipleClipDepths = props.getIntOr(kOfxImageEffectPropSupportsMultipleClipDepths, 0) != 0;
  d->supportsMultipleClipPARs = props.getIntOr(kOfxImageEffectPropSupportsMultipleClipPARs, 0) != 0;
  d->supportsStringAnimation = props.getIntOr(kOfxParamHostPropSupportsStringAnimation, 0) != 0;
  d->supportsChoiceAnimation = props.getIntOr(kOfxParamHostPropSupportsChoiceAnimation, 0) != 0;
  d->supportsBooleanAnimation = props.getIntOr(kOfxParamHostPropSupportsBooleanAnimation, 0) != 0;
  d->supportsCustomInteract = props.getIntOr(kOfxParamHostPropSupportsCustomInteract, 0) != 0;
  d->supportsStrChoice = props.getIntOr(kOfxParamHostPropSupportsStrChoice, 0) != 0;
  // This property is a string and not an integer. Any text but "false" counts as support, and a
  // missing property counts as none.
  d->supportsOpenCLRender = props.getStringOr(kOfxImageEffectPropOpenCLRenderSupported, "false") != "false";
  // Contexts are converted strictly, so an unknown one throws. The depths and components below
  // turn unknown names into their custom values instead.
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
