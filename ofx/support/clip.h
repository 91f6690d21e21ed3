#pragma once
// Clip descriptors (describe-in-context), clips of an instance and the images fetched from them.

#include <string>

#include "ofx/api/ofxImageEffect.h"
#include "ofx/support/enums.h"
#include "ofx/support/property_set.h"

namespace OFX {

class ClipDescriptor {
 public:
  ClipDescriptor(const std::string& name, OfxPropertySetHandle props) : name_(name), props_(props) {}
  ClipDescriptor(const ClipDescriptor&) = delete;
  ClipDescriptor& operator=(const ClipDescriptor&) = delete;

  const std::string& getName() const { return name_; }
  const PropertySet& getPropertySet() const { return props_; }

  void addSupportedComponent(PixelComponentEnum components);
  void setTemporalClipAccess(bool access);
  void setSupportsTiles(bool tiles);
  void setIsMask(bool mask);
  void setOptional(bool optional);

 private:
  std::string name_;
  PropertySet props_;
};

// One image handed out by the host. It is given back to the host when the object is destroyed.
class Image {
 public:
  explicit Image(OfxPropertySetHandle props);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  const PropertySet& getPropertySet() const { return props_; }
  // CPU memory, or the device buffer (a cl_mem) when the render runs in OpenCL mode.
  void* getPixelData() const { return data_; }
  OfxRectI getBounds() const { return bounds_; }
  OfxRectI getRegionOfDefinition() const;
  // Bytes from one row to the next; negative when the rows are stored top to bottom.
  int getRowBytes() const { return row_bytes_; }
  BitDepthEnum getPixelDepth() const { return depth_; }
  PixelComponentEnum getPixelComponents() const { return components_; }
  OfxPointD getRenderScale() const;
  double getPixelAspectRatio() const;
  FieldEnum getField() const;
  std::string getUniqueIdentifier() const;

 private:
  PropertySet props_;
  void* data_ = nullptr;
  OfxRectI bounds_{0, 0, 0, 0};
  int row_bytes_ = 0;
  BitDepthEnum depth_ = eBitDepthNone;
  PixelComponentEnum components_ = ePixelComponentNone;
};

class Clip {
 public:
  Clip(const std::string& name, OfxImageClipHandle handle, OfxPropertySetHandle props);
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  const std::string& name() const { return name_; }
  const std::string& getName() const { return name_; }
  OfxImageClipHandle getHandle() const { return handle_; }
  const PropertySet& getPropertySet() const { return props_; }

  // The format the host delivers images in, as negotiated for this clip.
  BitDepthEnum getPixelDepth() const;
  PixelComponentEnum getPixelComponents() const;
  BitDepthEnum getUnmappedPixelDepth() const;
  PixelComponentEnum getUnmappedPixelComponents() const;
  bool isConnected() const;
  double getPixelAspectRatio() const;
  double getFrameRate() const;
  OfxRangeD getFrameRange() const;
  OfxRectD getRegionOfDefinition(double time) const;

  // The image at `time`, owned by the caller; null when the host has none there (it answered
  // kOfxStatFailed). Any other failure status raises.
  Image* fetchImage(double time) const;
  Image* fetchImage(double time, const OfxRectD& region) const;

 private:
  std::string name_;
  OfxImageClipHandle handle_;
  PropertySet props_;
};

}  // namespace OFX
