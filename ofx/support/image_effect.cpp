/*
 * Implements the services an effect instance offers to plug-in code: clips, project properties,
 * messages and the abort query. The constructor binds the object to the host's handle, and later
 * calls go through that handle, its property set and the loaded suites. Clips are looked up once
 * and then cached under a mutex. The optional actions that return a result decline by default.
 */
#include "ofx/support/image_effect.h"

#include "ofx/support/described_params.h"
#include "ofx/support/instance_data.h"
#include "ofx/support/status.h"
#include "ofx/support/suites.h"

namespace OFX {

// Must run inside the InstanceCreation scope that create_instance() opens, because the base class
// gets its second argument from there. context_ is read from props_, so props_ has to stay
// declared before it in the class.
ImageEffect::ImageEffect(OfxImageEffectHandle handle)
    : ParamSet(Private::effect_params(handle), Private::InstanceCreation::current()),
      handle_(handle),
      props_(Private::effect_properties(handle)),
      context_(context_from_string(props_.getString(kOfxImageEffectPropContext))) {}

ImageEffect::~ImageEffect() = default;

Clip* ImageEffect::fetchClip(const std::string& name) {
  // Held during the host call too, so two threads asking for the same new clip get one shared
  // object.
  std::lock_guard lock(clips_mutex_);
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  OfxImageClipHandle clip = nullptr;
  OfxPropertySetHandle props = nullptr;
  // Throws before anything is cached, so a failed lookup leaves no entry and a later call asks the
  // host again.
  throwOnFailure(Private::suites().effect->clipGetHandle(handle_, name.c_str(), &clip, &props));
  auto c = std::make_unique<Clip>(name, clip, props);
  // The map holds unique_ptrs, so this pointer stays valid when more clips are added, until the
  // effect is destroyed.
  Clip* p = c.get();
  clips_.emplace(name, std::move(c));
  return p;
}

OfxPointD ImageEffect::getProjectSize() const { return props_.getPointD(kOfxImageEffectPropProjectSize); }
OfxPointD ImageEffect::getProjectOffset() const { return props_.getPointD(kOfxImageEffectPropProjectOffset); }
OfxPointD ImageEffect::getProjectExtent() const { return props_.getPointD(kOfxImageEffectPropProjectExtent); }
double ImageEffect::getProjectPixelAspectRatio() const {
  return props_.getDouble(kOfxImageEffectPropProjectPixelAspectRatio);
}
double ImageEffect::getEffectDuration() const { return props_.getDouble(kOfxImageEffectInstancePropEffectDuration); }
double ImageEffect::getFrameRate() const { return props_.getDouble(kOfxImageEffectPropFrameRate); }

OfxStatus ImageEffect::sendMessage(MessageTypeEnum type, const std::string& id, const std::string& message) {
  // Unlike the other calls, this one copes with missing suites and returns a failure status, since
  // it may run while an error is being reported.
  const Private::Suites* s = Private::suites_or_null();
  if (!s) return kOfxStatFailed;
  return s->message->message(handle_, to_string(type), id.c_str(), "%s", message.c_str());
}

bool ImageEffect::abort() const { return Private::suites().effect->abort(handle_) != 0; }

// False makes the dispatcher answer kOfxStatReplyDefault and ignore the output parameters, so they
// can be left unset.
bool ImageEffect::isIdentity(const IsIdentityArguments&, Clip*&, double&) { return false; }
bool ImageEffect::getRegionOfDefinition(const RegionOfDefinitionArguments&, OfxRectD&) { return false; }
bool ImageEffect::getTimeDomain(OfxRangeD&) { return false; }

}  // namespace OFX
