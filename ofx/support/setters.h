#pragma once
// Out-argument writers of the region-of-interest, frames-needed and clip-preferences actions.
// Each remembers whether anything was written, so that an untouched one answers "default".

#include <string>

#include "ofx/api/ofxCore.h"
#include "ofx/support/enums.h"
#include "ofx/support/property_set.h"

namespace OFX {

class Clip;

class OutArgsSetter {
 public:
  explicit OutArgsSetter(OfxPropertySetHandle outArgs) : out_(outArgs) {}
  bool written() const { return written_; }

 protected:
  PropertySet out_;
  bool written_ = false;
};

class RegionOfInterestSetter : public OutArgsSetter {
 public:
  using OutArgsSetter::OutArgsSetter;
  void setRegionOfInterest(const Clip& clip, const OfxRectD& region);
};

class FramesNeededSetter : public OutArgsSetter {
 public:
  using OutArgsSetter::OutArgsSetter;
  void setFramesNeeded(const Clip& clip, const OfxRangeD& range);
};

class ClipPreferencesSetter : public OutArgsSetter {
 public:
  using OutArgsSetter::OutArgsSetter;
  void setClipComponents(const Clip& clip, PixelComponentEnum components);
  void setClipBitDepth(const Clip& clip, BitDepthEnum depth);
  void setPixelAspectRatio(const Clip& clip, double ratio);
  void setOutputFrameVarying(bool varying);
};

}  // namespace OFX
