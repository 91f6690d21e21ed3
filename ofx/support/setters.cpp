/*
 * Writes an effect's answers to an action into the host's out-argument property set. The per-clip
 * setters join a prefix and the clip's name into the property name, so clips of different names
 * get separate properties. Each setter raises written_ last, so a write that throws leaves the
 * flag as it was.
 */
#include "ofx/support/setters.h"

#include "ofx/api/ofxImageEffect.h"
#include "ofx/support/clip.h"

namespace OFX {
namespace {
std::string per_clip(const char* prefix, const Clip& clip) { return prefix + clip.getName(); }
}  // namespace

void RegionOfInterestSetter::setRegionOfInterest(const Clip& clip, const OfxRectD& region) {
  // The name is kept in a local string because its c_str() has to stay valid over all four writes.
  const std::string name = per_clip(kOfxImageClipPropRoI, clip);
  out_.setDouble(name.c_str(), region.x1, 0);
  out_.setDouble(name.c_str(), region.y1, 1);
  out_.setDouble(name.c_str(), region.x2, 2);
  out_.setDouble(name.c_str(), region.y2, 3);
  written_ = true;
}

void FramesNeededSetter::setFramesNeeded(const Clip& clip, const OfxRangeD& range) {
  const std::string name = per_clip(kOfxImageClipPropFrameRange, clip);
  out_.setDouble(name.c_str(), range.min, 0);
  out_.setDouble(name.c_str(), range.max, 1);
  written_ = true;
}

void ClipPreferencesSetter::setClipComponents(const Clip& clip, PixelComponentEnum components) {
  // The temporary from per_clip lives until the end of the full expression, so its c_str()
  // outlasts the call.
  out_.setString(per_clip(kOfxImageClipPropComponents, clip).c_str(), to_string(components));
  written_ = true;
}

void ClipPreferencesSetter::setClipBitDepth(const Clip& clip, BitDepthEnum depth) {
  out_.setString(per_clip(kOfxImageClipPropDepth, clip).c_str(), to_string(depth));
  written_ = true;
}

void ClipPreferencesSetter::setPixelAspectRatio(const Clip& clip, double ratio) {
  out_.setDouble(per_clip(kOfxImageClipPropPAR, clip).c_str(), ratio);
  written_ = true;
}

void ClipPreferencesSetter::setOutputFrameVarying(bool varying) {
  out_.setBool(kOfxImageEffectFrameVarying, varying);
  written_ = true;
}

}  // namespace OFX
