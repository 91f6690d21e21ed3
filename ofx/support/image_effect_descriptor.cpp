/*
 * Passes a plug-in's description of itself to the host: its parameters, clips, labels and
 * abilities. Defining a parameter or clip asks the host to create it and keeps a descriptor for it
 * here, so defining the same name again returns the same object. The setters write straight to the
 * effect's property set. After describe-in-context, the dispatcher collects the parameter names
 * from here for creating instances later.
 */
#include "ofx/support/image_effect_descriptor.h"

#include "ofx/api/ofxGPURender.h"
#include "ofx/support/host_description.h"
#include "ofx/support/instance_data.h"
#include "ofx/support/interact.h"
#include "ofx/support/status.h"
#include "ofx/support/suites.h"

namespace OFX {
ParamSetDescriptor::~ParamSetDescriptor() = default;

// Common path of all the define functions below. Defining "size" twice as an integer returns the
// first descriptor and calls the host once; defining it afterwards as a double throws. The
// descriptor belongs to the map, and callers only borrow it.
template <typename T>
T* ParamSetDescriptor::define(const std::string& name, ParamTypeEnum type) {
  if (auto it = params_.find(name); it != params_.end()) {
    // Both tests are needed: the cast makes the returned pointer valid for T, and the type
    // comparison refuses a different parameter type that uses the same or a derived class.
    if (auto* p = dynamic_cast<T*>(it->second.get()); p && it->second->getType() == type) return p;
    throw Exception::TypeRequest("parameter \"" + name + "\" is already defined as a " +
                                 to_string(it->second->getType()));
  }
  OfxPropertySetHandle props = nullptr;
  // The host comes first. If it refuses, this throws and the map has no entry for a parameter that
  // does not exist. A type without a row in the param_types table throws here as well.
  throwOnFailure(Private::suites().param->paramDefine(handle_, to_string(type), name.c_str(), &props));
  auto descriptor = std::make_unique<T>(name, type, props);
  // Taken before the move, which leaves the local pointer empty. Later insertions do not move the
  // descriptor itself.
  T* p = descriptor.get();
  params_.emplace(name, std::move(descriptor));
  return p;
}

// Each of these wrappers pairs a descriptor class with its type constant. The pair must match,
// since define() trusts the constant when it creates the parameter.
IntParamDescriptor* ParamSetDescriptor::defineIntParam(const std::string& name) {
  return define<IntParamDescriptor>(name, eIntParam);
}
DoubleParamDescriptor* ParamSetDescriptor::defineDoubleParam(const std::string& name) {
  return define<DoubleParamDescriptor>(name, eDoubleParam);
}
Double2DParamDescriptor* ParamSetDescriptor::defineDouble2DParam(const std::string& name) {
  return define<Double2DParamDescriptor>(name, eDouble2DParam);
}
BooleanParamDescriptor* ParamSetDescriptor::defineBooleanParam(const std::string& name) {
  return define<BooleanParamDescriptor>(name, eBooleanParam);
}
ChoiceParamDescriptor* ParamSetDescriptor::defineChoiceParam(const std::string& name) {
  return define<ChoiceParamDescriptor>(name, eChoiceParam);
}
StrChoiceParamDescriptor* ParamSetDescriptor::defineStrChoiceParam(const std::string& name) {
  return define<StrChoiceParamDescriptor>(name, eStrChoiceParam);
}
StringParamDescriptor* ParamSetDescriptor::defineStringParam(const std::string& name) {
  return define<StringParamDescriptor>(name, eStringParam);
}
GroupParamDescriptor* ParamSetDescriptor::defineGroupParam(const std::string& name) {
  return define<GroupParamDescriptor>(name, eGroupParam);
}
PageParamDescriptor* ParamSetDescriptor::definePageParam(const std::string& name) {
  return define<PageParamDescriptor>(name, ePageParam);
}
PushButtonParamDescriptor* ParamSetDescriptor::definePushButtonParam(const std::string& name) {
  return define<PushButtonParamDescriptor>(name, ePushButtonParam);
}

// Only looks up and never defines: an unknown name gives null. The result stays owned by this set.
ParamDescriptor* ParamSetDescriptor::getParamDescriptor(const std::string& name) const {
  auto it = params_.find(name);
  return it == params_.end() ? nullptr : it->second.get();
}

// Returns a copy, so the names outlive this descriptor, which the dispatcher destroys at the end
// of the action.
std::set<std::string> ParamSetDescriptor::getParamNames() const {
  std::set<std::string> names;
  for (const auto& entry : params_) names.insert(entry.first);
  return names;
}

// One effect handle leads to two host objects: the parameter set goes to the base class, and the
// effect's own properties stay here for the setters.
ImageEffectDescriptor::ImageEffectDescriptor(OfxImageEffectHandle handle)
    : ParamSetDescriptor(Private::effect_params(handle)), handle_(handle), props_(Private::effect_properties(handle)) {}

ImageEffectDescriptor::~ImageEffectDescriptor() = default;

void ImageEffectDescriptor::setLabel(const std::string& label) { props_.setString(kOfxPropLabel, label); }
void ImageEffectDescriptor::setShortLabel(const std::string& label) { props_.setString(kOfxPropShortLabel, label); }
void ImageEffectDescriptor::setLongLabel(const std::string& label) { props_.setString(kOfxPropLongLabel, label); }
void ImageEffectDescriptor::setLabels(const std::string& label, const std::string& shortLabel,
                                      const std::string& longLabel) {
  setLabel(label);
  setShortLabel(shortLabel);
  setLongLabel(longLabel);
}

// The four numbers share one property, at indices 0 to 3: setVersion(2, 1, 0, 5, "2.1") stores 2,
// 1, 0, 5 and keeps the text separately.
void ImageEffectDescriptor::setVersion(int major, int minor, int micro, int build, const std::string& versionLabel) {
  props_.setInt(kOfxPropVersion, major, 0);
  props_.setInt(kOfxPropVersion, minor, 1);
  props_.setInt(kOfxPropVersion, micro, 2);
  props_.setInt(kOfxPropVersion, build, 3);
  props_.setString(kOfxPropVersionLabel, versionLabel);
}

void ImageEffectDescriptor::setPluginGrouping(const std::string& grouping) {
  props_.setString(kOfxImageEffectPluginPropGrouping, grouping);
}
void ImageEffectDescriptor::setPluginDescription(const std::string& description) {
  props_.setString(kOfxPropPluginDescription, description);
}
// Appends where most setters overwrite, so call it once for each context. eContextNone has no
// string and throws.
void ImageEffectDescriptor::addSupportedContext(ContextEnum context) {
  props_.appendString(kOfxImageEffectPropSupportedContexts, to_string(context));
}
// Appends too. eBitDepthCustom can be read from a host but not announced here: to_string() throws
// for it.
void ImageEffectDescriptor::addSupportedBitDepth(BitDepthEnum depth) {
  props_.appendString(kOfxImageEffectPropSupportedPixelDepths, to_string(depth));
}
void ImageEffectDescriptor::setSingleInstance(bool single) {
  props_.setBool(kOfxImageEffectPluginPropSingleInstance, single);
}
void ImageEffectDescriptor::setHostFrameThreading(bool hostThreading) {
  props_.setBool(kOfxImageEffectPluginPropHostFrameThreading, hostThreading);
}
void ImageEffectDescriptor::setSupportsMultiResolution(bool multiResolution) {
  props_.setBool(kOfxImageEffectPropSupportsMultiResolution, multiResolution);
}
void ImageEffectDescriptor::setSupportsTiles(bool tiles) { props_.setBool(kOfxImageEffectPropSupportsTiles, tiles); }
void ImageEffectDescriptor::setTemporalClipAccess(bool access) {
  props_.setBool(kOfxImageEffectPropTemporalClipAccess, access);
}
void ImageEffectDescriptor::setRenderTwiceAlways(bool twice) {
  props_.setBool(kOfxImageEffectPluginPropFieldRenderTwiceAlways, twice);
}
void ImageEffectDescriptor::setSupportsMultipleClipDepths(bool multiple) {
  props_.setBool(kOfxImageEffectPropSupportsMultipleClipDepths, multiple);
}
void ImageEffectDescriptor::setSupportsMultipleClipPARs(bool multiple) {
  props_.setBool(kOfxImageEffectPropSupportsMultipleClipPARs, multiple);
}
// The level goes out as one of three strings, so a value outside the enumeration throws before the
// property is touched.
void ImageEffectDescriptor::setRenderThreadSafety(RenderSafetyEnum safety) {
  props_.setString(kOfxImageEffectPluginRenderThreadSafety, to_string(safety));
}
void ImageEffectDescriptor::setSupportsOpenCLRender(bool supported) {
  // The property belongs to the OpenCL extension, so hosts without it are never sent it and the
  // call quietly does nothing. Plug-ins can therefore call this without checking the host first.
  if (!getImageEffectHostDescription()->supportsOpenCLRender) return;
  // The extension expects the words "true" and "false", so setBool() would not do here.
  props_.setString(kOfxImageEffectPropOpenCLRenderSupported, supported ? "true" : "false");
}
void ImageEffectDescriptor::setNoSpatialAwareness(bool none) {
  props_.setString(kOfxImageEffectPropNoSpatialAwareness, none ? "true" : "false");
}

// Takes ownership of the descriptor, which must come from new and must not be deleted by the
// caller.
void ImageEffectDescriptor::setOverlayInteractDescriptor(EffectOverlayDescriptor* descriptor) {
  // Ownership is taken before the host is asked about overlays, so the object is freed later even
  // if the host has none or the query throws.
  overlay_.reset(descriptor);
  if (!overlay_ || !getImageEffectHostDescription()->supportsOverlays) return;
  // The host gets only the entry function's address, passed as a plain pointer, and not the
  // descriptor object.
  props_.setPointer(kOfxImageEffectPluginPropOverlayInteractV1, reinterpret_cast<void*>(overlay_->getMainEntry()));
}

// Works like define() but without a type check, since clips come in one kind. A repeated name
// returns the existing descriptor with the settings made so far.
ClipDescriptor* ImageEffectDescriptor::defineClip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  OfxPropertySetHandle props = nullptr;
  // A refusal by the host throws before the map changes, so clips_ lists only clips that the host
  // has accepted.
  throwOnFailure(Private::suites().effect->clipDefine(handle_, name.c_str(), &props));
  auto clip = std::make_unique<ClipDescriptor>(name, props);
  ClipDescriptor* c = clip.get();
  clips_.emplace(name, std::move(clip));
  return c;
}

}  // namespace OFX
