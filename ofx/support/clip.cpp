/*
 * Wraps the host's property sets and image effect suite for describing clips, querying them and
 * fetching their images. A fetch asks the host for a property set, and `image_or_null` turns the
 * answer into null, an exception or a new Image that releases the set when destroyed. An Image
 * reads its pointer, bounds, row bytes and format once at construction, while the other getters go
 * back to the property set on each call.
 */
#include "ofx/support/clip.h"

#include "ofx/support/status.h"
#include "ofx/support/suites.h"

namespace OFX {
namespace {

const OfxImageEffectSuiteV1& effect_suite() { return *Private::suites().effect; }

// The kOfxStatFailed test must come before `throwOnFailure`, since it means no image at this time
// and not an error. Success with a null property set also gives null. The caller must delete the
// result.
Image* image_or_null(OfxStatus status, OfxPropertySetHandle props) {
  if (status == kOfxStatFailed) return nullptr;
  throwOnFailure(status);
  return props ? new Image(props) : nullptr;
}

}  // namespace

// Appends a value, so a clip that takes several formats needs one call for each; the setters below
// replace a single value.
void ClipDescriptor::addSupportedComponent(PixelComponentEnum components) {
  props_.appendString(kOfxImageEffectPropSupportedComponents, to_string(components));
}
void ClipDescriptor::setTemporalClipAccess(bool access) {
  props_.setBool(kOfxImageEffectPropTemporalClipAccess, access);
}
void ClipDescriptor::setSupportsTiles(bool tiles) { props_.setBool(kOfxImageEffectPropSupportsTiles, tiles); }
void ClipDescriptor::setIsMask(bool mask) { props_.setBool(kOfxImageClipPropIsMask, mask); }
void ClipDescriptor::setOptional(bool optional) { props_.setBool(kOfxImageClipPropOptional, optional); }

namespace {
// Without suites there is no host to call, so the release is skipped.
void release(OfxPropertySetHandle image) noexcept {
  // Never throws: it runs in destructors. A host that refuses the release has nothing to give back.
  if (const Private::Suites* s = Private::suites_or_null()) s->effect->clipReleaseImage(image);
}
}  // namespace

// The reads sit in the body so that the catch covers them. When a constructor throws, the
// destructor does not run, so without this release the host's image would leak.
Image::Image(OfxPropertySetHandle props) : props_(props) {
  try {
    data_ = props_.getPointer(kOfxImagePropData);
    bounds_ = props_.getRectI(kOfxImagePropBounds);
    row_bytes_ = props_.getInt(kOfxImagePropRowBytes);
    depth_ = bit_depth_from_string(props_.getString(kOfxImageEffectPropPixelDepth));
    components_ = components_from_string(props_.getString(kOfxImageEffectPropComponents));
  } catch (...) {
    release(props);  // the image is ours from the fetch on, even when it cannot be read
    throw;
  }
}

// Pixel pointers taken from `getPixelData` must not be used after this.
Image::~Image() { release(props_.handle()); }

OfxRectI Image::getRegionOfDefinition() const { return props_.getRectI(kOfxImagePropRegionOfDefinition); }
OfxPointD Image::getRenderScale() const { return props_.getPointD(kOfxImageEffectPropRenderScale); }
double Image::getPixelAspectRatio() const { return props_.getDouble(kOfxImagePropPixelAspectRatio); }
FieldEnum Image::getField() const { return field_from_string(props_.getString(kOfxImagePropField)); }
std::string Image::getUniqueIdentifier() const { return props_.getString(kOfxImagePropUniqueIdentifier); }

// The handle serves the suite calls and the property set serves the getters. Neither is released
// here, as the clip does not own them.
Clip::Clip(const std::string& name, OfxImageClipHandle handle, OfxPropertySetHandle props)
    : name_(name), handle_(handle), props_(props) {}

BitDepthEnum Clip::getPixelDepth() const {
  return bit_depth_from_string(props_.getString(kOfxImageEffectPropPixelDepth));
}
PixelComponentEnum Clip::getPixelComponents() const {
  return components_from_string(props_.getString(kOfxImageEffectPropComponents));
}
BitDepthEnum Clip::getUnmappedPixelDepth() const {
  return bit_depth_from_string(props_.getString(kOfxImageClipPropUnmappedPixelDepth));
}
PixelComponentEnum Clip::getUnmappedPixelComponents() const {
  return components_from_string(props_.getString(kOfxImageClipPropUnmappedComponents));
}
bool Clip::isConnected() const { return props_.getBool(kOfxImageClipPropConnected); }
double Clip::getPixelAspectRatio() const { return props_.getDouble(kOfxImagePropPixelAspectRatio); }
double Clip::getFrameRate() const { return props_.getDouble(kOfxImageEffectPropFrameRate); }
// One property holds both ends, the first frame at index 0 and the last at index 1.
OfxRangeD Clip::getFrameRange() const {
  return {props_.getDouble(kOfxImageEffectPropFrameRange, 0), props_.getDouble(kOfxImageEffectPropFrameRange, 1)};
}

OfxRectD Clip::getRegionOfDefinition(double time) const {
  OfxRectD rod{0, 0, 0, 0};
  throwOnFailure(effect_suite().clipGetRegionOfDefinition(handle_, time, &rod));
  return rod;
}

// The null region leaves the choice of area to the host.
Image* Clip::fetchImage(double time) const {
  OfxPropertySetHandle props = nullptr;
  const OfxStatus status = effect_suite().clipGetImage(handle_, time, nullptr, &props);
  return image_or_null(status, props);
}

// The region is in canonical coordinates, not pixels, and the image may cover a different area, so
// callers must go by `getBounds`.
Image* Clip::fetchImage(double time, const OfxRectD& region) const {
  OfxPropertySetHandle props = nullptr;
  const OfxStatus status = effect_suite().clipGetImage(handle_, time, &region, &props);
  return image_or_null(status, props);
}

}  // namespace OFX
