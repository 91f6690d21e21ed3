#pragma once
// The effect instance: what a plug-in derives from. The dispatcher calls the virtuals for the
// host's instance actions; each default gives the host's default reply.

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "ofx/api/ofxImageEffect.h"
#include "ofx/support/arguments.h"
#include "ofx/support/clip.h"
#include "ofx/support/enums.h"
#include "ofx/support/param.h"
#include "ofx/support/property_set.h"
#include "ofx/support/setters.h"

namespace OFX {

class ImageEffect : public ParamSet {
 public:
  explicit ImageEffect(OfxImageEffectHandle handle);
  ~ImageEffect() override;

  OfxImageEffectHandle getHandle() const { return handle_; }
  const PropertySet& getPropertySet() const { return props_; }
  ContextEnum getContext() const { return context_; }

  // The clip of that name, owned by this object; raises Exception::Suite when the host has none.
  Clip* fetchClip(const std::string& name);

  // Project geometry in canonical coordinates.
  OfxPointD getProjectSize() const;
  OfxPointD getProjectOffset() const;
  OfxPointD getProjectExtent() const;
  double getProjectPixelAspectRatio() const;
  double getEffectDuration() const;
  double getFrameRate() const;

  // Shows `message` to the user; the text is passed through a "%s" format, so it is never
  // interpreted. Never raises: it is what error handlers call. Returns the host's answer.
  OfxStatus sendMessage(MessageTypeEnum type, const std::string& id, const std::string& message);

  // True when the host wants the current render abandoned.
  bool abort() const;

  // Instance actions. Defaults: nothing to do, or "not handled" where a result is asked for.
  virtual void purgeCaches() {}
  virtual void syncPrivateData() {}
  virtual void render(const RenderArguments& args) = 0;
  virtual void beginSequenceRender(const BeginSequenceRenderArguments&) {}
  virtual void endSequenceRender(const EndSequenceRenderArguments&) {}
  virtual bool isIdentity(const IsIdentityArguments& args, Clip*& identityClip, double& identityTime);
  virtual bool getRegionOfDefinition(const RegionOfDefinitionArguments& args, OfxRectD& rod);
  virtual void getRegionsOfInterest(const RegionsOfInterestArguments&, RegionOfInterestSetter&) {}
  virtual void getFramesNeeded(const FramesNeededArguments&, FramesNeededSetter&) {}
  virtual void getClipPreferences(ClipPreferencesSetter&) {}
  virtual void beginEdit() {}
  virtual void endEdit() {}
  virtual void beginChanged(InstanceChangeReason) {}
  virtual void changedParam(const InstanceChangedArgs&, const std::string&) {}
  virtual void changedClip(const InstanceChangedArgs&, const std::string&) {}
  virtual void endChanged(InstanceChangeReason) {}
  virtual bool getTimeDomain(OfxRangeD& range);

 private:
  OfxImageEffectHandle handle_;
  PropertySet props_;
  ContextEnum context_;
  std::mutex clips_mutex_;
  std::map<std::string, std::unique_ptr<Clip>> clips_;
};

}  // namespace OFX
