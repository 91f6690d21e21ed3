#pragma once
// The descriptors of the describe and describe-in-context actions: the effect's own properties,
// its clips and its parameters. Created by the dispatcher for one action and dropped after it;
// the host keeps what was written into its property sets.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "ofx/api/ofxImageEffect.h"
#include "ofx/support/clip.h"
#include "ofx/support/enums.h"
#include "ofx/support/param_descriptor.h"
#include "ofx/support/property_set.h"

namespace OFX {

class EffectOverlayDescriptor;

class ParamSetDescriptor {
 public:
  explicit ParamSetDescriptor(OfxParamSetHandle handle) : handle_(handle) {}
  ParamSetDescriptor(const ParamSetDescriptor&) = delete;
  ParamSetDescriptor& operator=(const ParamSetDescriptor&) = delete;
  virtual ~ParamSetDescriptor();

  // Each returns the new parameter's descriptor, owned by this object. Defining a name a second
  // time with the same kind returns the first descriptor (so two parts of a plug-in can share a
  // group); with another kind it raises Exception::TypeRequest.
  IntParamDescriptor* defineIntParam(const std::string& name);
  DoubleParamDescriptor* defineDoubleParam(const std::string& name);
  Double2DParamDescriptor* defineDouble2DParam(const std::string& name);
  BooleanParamDescriptor* defineBooleanParam(const std::string& name);
  ChoiceParamDescriptor* defineChoiceParam(const std::string& name);
  StrChoiceParamDescriptor* defineStrChoiceParam(const std::string& name);
  StringParamDescriptor* defineStringParam(const std::string& name);
  GroupParamDescriptor* defineGroupParam(const std::string& name);
  PageParamDescriptor* definePageParam(const std::string& name);
  PushButtonParamDescriptor* definePushButtonParam(const std::string& name);

  // The descriptor defined under `name`, or null.
  ParamDescriptor* getParamDescriptor(const std::string& name) const;
  std::set<std::string> getParamNames() const;

 private:
  template <typename T>
  T* define(const std::string& name, ParamTypeEnum type);

  OfxParamSetHandle handle_;
  std::map<std::string, std::unique_ptr<ParamDescriptor>> params_;
};

class ImageEffectDescriptor : public ParamSetDescriptor {
 public:
  explicit ImageEffectDescriptor(OfxImageEffectHandle handle);
  ~ImageEffectDescriptor() override;

  OfxImageEffectHandle getHandle() const { return handle_; }
  const PropertySet& getPropertySet() const { return props_; }

  void setLabel(const std::string& label);
  void setShortLabel(const std::string& label);
  void setLongLabel(const std::string& label);
  void setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel);
  void setVersion(int major, int minor, int micro, int build, const std::string& versionLabel);
  void setPluginGrouping(const std::string& grouping);
  void setPluginDescription(const std::string& description);
  void addSupportedContext(ContextEnum context);
  void addSupportedBitDepth(BitDepthEnum depth);
  void setSingleInstance(bool single);
  void setHostFrameThreading(bool hostThreading);
  void setSupportsMultiResolution(bool multiResolution);
  void setSupportsTiles(bool tiles);
  void setTemporalClipAccess(bool access);
  void setRenderTwiceAlways(bool twice);
  void setSupportsMultipleClipDepths(bool multiple);
  void setSupportsMultipleClipPARs(bool multiple);
  void setRenderThreadSafety(RenderSafetyEnum safety);
  // OpenCL render extension; written only when the host offers the extension.
  void setSupportsOpenCLRender(bool supported);
  void setNoSpatialAwareness(bool none);

  // Takes ownership. Attached only when the host supports overlays.
  void setOverlayInteractDescriptor(EffectOverlayDescriptor* descriptor);

  // The clip's descriptor, owned by this object.
  ClipDescriptor* defineClip(const std::string& name);

 private:
  OfxImageEffectHandle handle_;
  PropertySet props_;
  std::map<std::string, std::unique_ptr<ClipDescriptor>> clips_;
  std::unique_ptr<EffectOverlayDescriptor> overlay_;
};

}  // namespace OFX
