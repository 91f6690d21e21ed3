/*
 * Builds the property sets, parameters and clips behind an OpenFX effect handle. An effect passes
 * through three stages, each with a constructor of its own: the describe descriptor, a context
 * descriptor that starts from its properties, and an instance made from the context descriptor.
 * Properties are copied from stage to stage, with the access rights set anew each time. Clips are
 * defined on a descriptor and copied into the instance, where they gain the properties of a
 * connected float RGBA clip.
 */
#include "tools/host/effect.h"

#include "ofxGPURender.h"
#include "tools/host/host.h"

namespace velumbra::host {

namespace {

// Type and name are defined without the writable access that the other properties get, because
// they identify the clip. The labels start out as the clip's name until the plug-in sets its own.
void define_clip_descriptor_props(PropertySet& p, const std::string& name) {
  auto w = Access::plugin_writable;
  p.define_string(kOfxPropType, {kOfxTypeClip});
  p.define_string(kOfxPropName, {name});
  p.define_string(kOfxPropLabel, {name}, w);
  p.define_string(kOfxPropShortLabel, {name}, w);
  p.define_string(kOfxPropLongLabel, {name}, w);
  p.define_string(kOfxImageEffectPropSupportedComponents, {}, w, 0);
  p.define_int(kOfxImageEffectPropTemporalClipAccess, {0}, w);
  p.define_int(kOfxImageClipPropOptional, {0}, w);
  p.define_string(kOfxImageClipPropFieldExtraction, {kOfxImageFieldDoubled}, w);
  p.define_int(kOfxImageClipPropIsMask, {0}, w);
  p.define_int(kOfxImageEffectPropSupportsTiles, {1}, w);
}

// Defines the starting values a plug-in finds in describe. A property has to be defined here for
// the later stages to inherit it through define_all_from. The GPU render flags start as "false",
// so a plug-in has to opt in to each of them.
void define_describe_props(PropertySet& p, const std::string& plugin_path) {
  auto w = Access::plugin_writable;
  p.define_string(kOfxPropType, {kOfxTypeImageEffect});
  p.define_string(kOfxPluginPropFilePath, {plugin_path});
  p.define_string(kOfxPropLabel, {""}, w);
  p.define_string(kOfxPropShortLabel, {""}, w);
  p.define_string(kOfxPropLongLabel, {""}, w);
  // This property and the others passed with an empty list and a trailing 0 hold a number of
  // values that the plug-in decides.
  p.define_int(kOfxPropVersion, {}, w, 0);
  p.define_string(kOfxPropVersionLabel, {""}, w);
  p.define_string(kOfxPropPluginDescription, {""}, w);
  p.define_string(kOfxPropIcon, {"", ""}, w);
  p.define_string(kOfxImageEffectPropSupportedContexts, {}, w, 0);
  p.define_string(kOfxImageEffectPluginPropGrouping, {""}, w);
  p.define_int(kOfxImageEffectPluginPropSingleInstance, {0}, w);
  p.define_string(kOfxImageEffectPluginRenderThreadSafety, {kOfxImageEffectRenderInstanceSafe}, w);
  p.define_int(kOfxImageEffectPluginPropHostFrameThreading, {1}, w);
  p.define_pointer(kOfxImageEffectPluginPropOverlayInteractV1, nullptr, w);
  p.define_int(kOfxImageEffectPropSupportsMultiResolution, {1}, w);
  p.define_int(kOfxImageEffectPropSupportsTiles, {1}, w);
  p.define_int(kOfxImageEffectPropTemporalClipAccess, {0}, w);
  p.define_string(kOfxImageEffectPropSupportedPixelDepths, {}, w, 0);
  p.define_int(kOfxImageEffectPluginPropFieldRenderTwiceAlways, {1}, w);
  p.define_int(kOfxImageEffectPropSupportsMultipleClipDepths, {0}, w);
  p.define_int(kOfxImageEffectPropSupportsMultipleClipPARs, {0}, w);
  p.define_string(kOfxImageEffectPropClipPreferencesSlaveParam, {}, w, 0);
  p.define_int(kOfxImageEffectInstancePropSequentialRender, {0}, w);
  p.define_string(kOfxImageEffectPropOpenGLRenderSupported, {"false"}, w);
  p.define_string(kOfxImageEffectPropOpenCLRenderSupported, {"false"}, w);
  p.define_string(kOfxImageEffectPropOpenCLSupported, {"false"}, w);
  p.define_string(kOfxImageEffectPropCudaRenderSupported, {"false"}, w);
  p.define_string(kOfxImageEffectPropCudaStreamSupported, {"false"}, w);
  p.define_string(kOfxImageEffectPropMetalRenderSupported, {"false"}, w);
  p.define_string(kOfxImageEffectPropNoSpatialAwareness, {"false"}, w);
  p.define_string(kOfxPluginPropParamPageOrder, {}, w, 0);
}

}  // namespace

// The property set's label reads name_, which the class declares before props_ and which is
// therefore already initialised. The registration is declared last, so on destruction the handle
// is withdrawn before the members behind it go away.
Clip::Clip(Effect& owner, std::string name)
    : owner_(owner),
      name_(std::move(name)),
      descriptor_(true),
      props_(owner.host(), "clip descriptor '" + name_ + "'"),
      registration_(owner.host(), this, HandleKind::clip) {
  define_clip_descriptor_props(props_, name_);
}

Clip::Clip(Effect& owner, const Clip& descriptor)
    : owner_(owner),
      name_(descriptor.name_),
      descriptor_(false),
      props_(owner.host(), "clip '" + name_ + "'"),
      registration_(owner.host(), this, HandleKind::clip) {
  // The host serves float RGBA on every clip: the one format it has.
  PropertySet& p = props_;
  p.define_string(kOfxImageEffectPropPixelDepth, {kOfxBitDepthFloat});
  p.define_string(kOfxImageEffectPropComponents, {kOfxImageComponentRGBA});
  p.define_string(kOfxImageClipPropUnmappedPixelDepth, {kOfxBitDepthFloat});
  p.define_string(kOfxImageClipPropUnmappedComponents, {kOfxImageComponentRGBA});
  p.define_string(kOfxImageEffectPropPreMultiplication, {kOfxImagePreMultiplied});
  p.define_double(kOfxImagePropPixelAspectRatio, {1.0});
  p.define_double(kOfxImageEffectPropFrameRate, {24.0});
  p.define_double(kOfxImageEffectPropUnmappedFrameRate, {24.0});
  // First and last frame are both 0, which makes a clip of a single frame and agrees with the
  // effect duration of 1 that an instance reports.
  p.define_double(kOfxImageEffectPropFrameRange, {0.0, 0.0});
  p.define_double(kOfxImageEffectPropUnmappedFrameRange, {0.0, 0.0});
  p.define_string(kOfxImageClipPropFieldOrder, {kOfxImageFieldNone});
  p.define_int(kOfxImageClipPropConnected, {1});
  p.define_int(kOfxImageClipPropContinuousSamples, {0});
  // What the plug-in set on the descriptor clip is carried over, but as host-only: an instance
  // clip can no longer be changed by the plug-in through these properties.
  p.define_all_from(descriptor.props_, Access::host_only);
}

Effect::Effect(Host& host, const std::string& plugin_path)
    : props_(host, "effect descriptor"), registration_(host, this, HandleKind::effect) {
  define_describe_props(props_, plugin_path);
  params_ = std::make_unique<ParamSet>(*this, true);
}

// Takes the properties as the plug-in left them after describe. Parameters and clips are not taken
// over: the parameter set is new and the clip list starts empty, to be filled for this context.
Effect::Effect(const Effect& describe_descriptor, const std::string& context)
    : props_(describe_descriptor.host(), "effect descriptor (" + context + ")"),
      registration_(describe_descriptor.host(), this, HandleKind::effect) {
  props_.define_string(kOfxImageEffectPropContext, {context});
  props_.define_all_from(describe_descriptor.props_, Access::plugin_writable);
  // The copy above opened everything to the plug-in, so the type and the file path have to be
  // closed again afterwards.
  props_.set_access(kOfxPropType, Access::host_only);
  props_.set_access(kOfxPluginPropFilePath, Access::host_only);
  params_ = std::make_unique<ParamSet>(*this, true);
}

Effect::Effect(const Effect& context_descriptor, Instance& instance)
    : instance_(&instance),
      props_(context_descriptor.host(), "effect instance"),
      registration_(context_descriptor.host(), this, HandleKind::effect) {
  auto w = Access::plugin_writable;
  PropertySet& p = props_;
  p.define_string(kOfxPropType, {kOfxTypeImageEffectInstance});
  p.define_pointer(kOfxPropInstanceData, nullptr, w);
  p.define_int(kOfxPropIsInteractive, {0});
  // The project geometry is fixed and does not follow the size of the pictures that are rendered.
  p.define_double(kOfxImageEffectPropProjectSize, {1920, 1080});
  p.define_double(kOfxImageEffectPropProjectOffset, {0, 0});
  p.define_double(kOfxImageEffectPropProjectExtent, {1920, 1080});
  p.define_double(kOfxImageEffectPropProjectPixelAspectRatio, {1.0});
  p.define_double(kOfxImageEffectInstancePropEffectDuration, {1.0});
  p.define_double(kOfxImageEffectPropFrameRate, {24.0});
  // Flags an instance may still change after describe.
  p.define_all_from(context_descriptor.props_, Access::host_only);
  // Has to come after the copy, which made the inherited properties host-only; these few are
  // opened to the plug-in again.
  for (const char* name : {kOfxImageEffectInstancePropSequentialRender, kOfxImageEffectPropSupportsTiles,
                           kOfxImageEffectPropOpenGLRenderSupported, kOfxImageEffectPropOpenCLRenderSupported,
                           kOfxImageEffectPropCudaRenderSupported, kOfxImageEffectPropMetalRenderSupported})
    p.set_access(name, w);
  params_ = std::make_unique<ParamSet>(*this, context_descriptor.params());
  // Each clip is built anew with this effect as its owner, so the instance has clip handles of its
  // own, in the descriptor's order.
  for (const auto& clip : context_descriptor.clips_) clips_.push_back(std::make_unique<Clip>(*this, *clip));
}

Clip* Effect::define_clip(const std::string& name) {
  if (find_clip(name)) return nullptr;
  // Clips are held by pointer because a clip's handle is its address: the vector may move its
  // elements as it grows, but the clips stay where they are.
  clips_.push_back(std::make_unique<Clip>(*this, name));
  return clips_.back().get();
}

// Compares names exactly, including case. The effect keeps ownership of the clip returned, so the
// pointer must not outlive it.
Clip* Effect::find_clip(const std::string& name) const {
  for (const auto& clip : clips_)
    if (clip->name() == name) return clip.get();
  return nullptr;
}

}  // namespace velumbra::host
