// The effect action dispatcher: reads the in-arguments of each host action, calls the factory
// or the instance, writes the out-arguments and turns the result into a status.

#include <memory>
#include <string>

#include "ofx/api/ofxGPURender.h"
#include "ofx/support/described_params.h"
#include "ofx/support/entry_guard.h"
#include "ofx/support/host_description.h"
#include "ofx/support/image_effect.h"
#include "ofx/support/image_effect_descriptor.h"
#include "ofx/support/instance_data.h"
#include "ofx/support/plugin_factory.h"
#include "ofx/support/suites.h"

namespace OFX::Private {
namespace {

// In-arguments that older hosts do not send read as off.
bool optional_bool(const PropertySet& props, const char* name) { return props.getIntOr(name, 0) != 0; }

// The OpenCL flag and queue exist only on hosts that offer the extension.
template <typename Args>
void read_opencl(const PropertySet& in, Args& args) {
  // Returning here leaves both fields as args was constructed. The lookup itself throws if no load
  // action has read a host description yet.
  if (!getImageEffectHostDescription()->supportsOpenCLRender) return;
  args.isEnabledOpenCLRender = optional_bool(in, kOfxImageEffectPropOpenCLEnabled);
  // The queue is fetched only when OpenCL is switched on for this call, so a host with the
  // extension need not supply one for a render that runs without it.
  if (args.isEnabledOpenCLRender) args.pOpenCLCmdQ = in.getPointer(kOfxImageEffectPropOpenCLCommandQueue);
}

// An unknown field string throws in field_from_string(), so render() fails with kOfxStatErrValue
// before the effect is called. The flags and the OpenCL state go through the tolerant readers
// instead.
RenderArguments render_args(const PropertySet& in) {
  RenderArguments args;
  args.time = in.getDouble(kOfxPropTime);
  args.renderScale = in.getPointD(kOfxImageEffectPropRenderScale);
  args.renderWindow = in.getRectI(kOfxImageEffectPropRenderWindow);
  args.fieldToRender = field_from_string(in.getString(kOfxImageEffectPropFieldToRender));
  args.sequentialRenderStatus = optional_bool(in, kOfxImageEffectPropSequentialRenderStatus);
  args.interactiveRenderStatus = optional_bool(in, kOfxImageEffectPropInteractiveRenderStatus);
  args.renderQualityDraft = optional_bool(in, kOfxImageEffectPropRenderQualityDraft);
  read_opencl(in, args);
  return args;
}

// The effect's render() returns nothing, so coming back normally counts as success. A failure has
// to be thrown, and guarded() in mainEntry turns it into the status.
OfxStatus render(ImageEffect& effect, const PropertySet& in) {
  effect.render(render_args(in));
  return kOfxStatOK;
}

OfxStatus begin_sequence(ImageEffect& effect, const PropertySet& in) {
  BeginSequenceRenderArguments args;
  // The frame range is one property with two values: index 0 holds the first frame and index 1 the
  // last. Frames 1 to 100 arrive as {1, 100}.
  args.frameRange = {in.getDouble(kOfxImageEffectPropFrameRange, 0), in.getDouble(kOfxImageEffectPropFrameRange, 1)};
  args.frameStep = in.getDouble(kOfxImageEffectPropFrameStep);
  args.isInteractive = in.getBool(kOfxPropIsInteractive);
  args.renderScale = in.getPointD(kOfxImageEffectPropRenderScale);
  args.sequentialRenderStatus = optional_bool(in, kOfxImageEffectPropSequentialRenderStatus);
  args.interactiveRenderStatus = optional_bool(in, kOfxImageEffectPropInteractiveRenderStatus);
  read_opencl(in, args);
  effect.beginSequenceRender(args);
  return kOfxStatOK;
}

// Reads the same arguments as begin_sequence() apart from the frame range and step. A flag added
// to one of the two usually belongs in the other as well.
OfxStatus end_sequence(ImageEffect& effect, const PropertySet& in) {
  EndSequenceRenderArguments args;
  args.isInteractive = in.getBool(kOfxPropIsInteractive);
  args.renderScale = in.getPointD(kOfxImageEffectPropRenderScale);
  args.sequentialRenderStatus = optional_bool(in, kOfxImageEffectPropSequentialRenderStatus);
  args.interactiveRenderStatus = optional_bool(in, kOfxImageEffectPropInteractiveRenderStatus);
  read_opencl(in, args);
  effect.endSequenceRender(args);
  return kOfxStatOK;
}

// A false answer from the effect becomes kOfxStatReplyDefault and leaves the out-arguments
// untouched. They are written only once the effect has said yes and named a clip.
OfxStatus is_identity(ImageEffect& effect, const PropertySet& in, const PropertySet& out) {
  IsIdentityArguments args;
  args.time = in.getDouble(kOfxPropTime);
  args.renderScale = in.getPointD(kOfxImageEffectPropRenderScale);
  args.renderWindow = in.getRectI(kOfxImageEffectPropRenderWindow);
  args.fieldToRender = field_from_string(in.getString(kOfxImageEffectPropFieldToRender));
  Clip* clip = nullptr;
  // Starts at the requested time, so an effect that sets only the clip passes through the same
  // frame. For a request at time 12, out gets 12 unless the effect changes it.
  double time = args.time;
  if (!effect.isIdentity(args, clip, time)) return kOfxStatReplyDefault;
  if (!clip) return kOfxStatFailed;  // "identity" without naming the clip to pass through
  out.setString(kOfxPropName, clip->getName());
  out.setDouble(kOfxPropTime, time);
  return kOfxStatOK;
}

// The begin and end notifications around a change are separate actions, handled in
// instance_action(). An unknown reason string throws before the effect hears of the change.
OfxStatus instance_changed(ImageEffect& effect, const PropertySet& in) {
  InstanceChangedArgs args;
  args.reason = change_reason_from_string(in.getString(kOfxPropChangeReason));
  args.time = in.getDouble(kOfxPropTime);
  args.renderScale = in.getPointD(kOfxImageEffectPropRenderScale);
  const std::string type = in.getString(kOfxPropType);
  const std::string name = in.getString(kOfxPropName);
  // Any other type is ignored without an error, and the host still gets kOfxStatOK.
  if (type == kOfxTypeParameter)
    effect.changedParam(args, name);
  else if (type == kOfxTypeClip)
    effect.changedClip(args, name);
  return kOfxStatOK;
}

OfxStatus region_of_definition(ImageEffect& effect, const PropertySet& in, const PropertySet& out) {
  RegionOfDefinitionArguments args;
  args.time = in.getDouble(kOfxPropTime);
  args.renderScale = in.getPointD(kOfxImageEffectPropRenderScale);
  // The rectangle is only a defined starting value. It reaches the host only if the effect returns
  // true, so an effect that declines never reports an empty region.
  OfxRectD rod{0, 0, 0, 0};
  if (!effect.getRegionOfDefinition(args, rod)) return kOfxStatReplyDefault;
  out.setRectD(kOfxImageEffectPropRegionOfDefinition, rod);
  return kOfxStatOK;
}

// The effect writes through the setter straight into the out-arguments, so nothing is copied
// afterwards. written() tells an effect that set something from one that left the host's defaults
// alone; the next two functions work the same way.
OfxStatus regions_of_interest(ImageEffect& effect, const PropertySet& in, const PropertySet& out) {
  RegionsOfInterestArguments args;
  args.time = in.getDouble(kOfxPropTime);
  args.renderScale = in.getPointD(kOfxImageEffectPropRenderScale);
  args.regionOfInterest = in.getRectD(kOfxImageEffectPropRegionOfInterest);
  RegionOfInterestSetter setter(out.handle());
  effect.getRegionsOfInterest(args, setter);
  return setter.written() ? kOfxStatOK : kOfxStatReplyDefault;
}

OfxStatus frames_needed(ImageEffect& effect, const PropertySet& in, const PropertySet& out) {
  FramesNeededArguments args;
  args.time = in.getDouble(kOfxPropTime);
  FramesNeededSetter setter(out.handle());
  effect.getFramesNeeded(args, setter);
  return setter.written() ? kOfxStatOK : kOfxStatReplyDefault;
}

// This action passes no in-arguments to the effect; what it prefers goes out through the setter
// alone.
OfxStatus clip_preferences(ImageEffect& effect, const PropertySet& out) {
  ClipPreferencesSetter setter(out.handle());
  effect.getClipPreferences(setter);
  return setter.written() ? kOfxStatOK : kOfxStatReplyDefault;
}

OfxStatus time_domain(ImageEffect& effect, const PropertySet& out) {
  OfxRangeD range{0, 0};
  if (!effect.getTimeDomain(range)) return kOfxStatReplyDefault;
  // The value comes before the index here, so a range of 1 to 100 is stored as 1 at index 0 and
  // 100 at index 1.
  out.setDouble(kOfxImageEffectPropFrameRange, range.min, 0);
  out.setDouble(kOfxImageEffectPropFrameRange, range.max, 1);
  return kOfxStatOK;
}

// Builds the instance for the context stored on the handle and attaches it to that handle, where
// instance_action() and destroy_instance() find it again.
OfxStatus create_instance(PluginFactory& factory, OfxImageEffectHandle handle) {
  const ContextEnum context =
      context_from_string(PropertySet(effect_properties(handle)).getString(kOfxImageEffectPropContext));
  std::unique_ptr<ImageEffect> effect;
  {
    // The ImageEffect constructor picks this object up through InstanceCreation::current(), so it
    // must be alive while createInstance() runs. The names are looked up by the same factory and
    // context that the describe-in-context action passes to remember_params(). The block ends its
    // life as soon as the effect exists.
    InstanceCreation creation(described_params(&factory, context));
    effect.reset(factory.createInstance(handle, context));
  }
  if (!effect) return kOfxStatFailed;
  // The smart pointer still owns the effect during this call, so an exception here deletes it
  // instead of leaking it. Ownership is given up only after the handle holds the pointer.
  store_effect(handle, effect.get());
  effect.release();  // owned through the handle until the destroy action
  return kOfxStatOK;
}

// The unique_ptr takes back the ownership that create_instance() handed to the handle. A handle
// without an effect is accepted: deleting null does nothing and the host gets kOfxStatOK.
OfxStatus destroy_instance(OfxImageEffectHandle handle) {
  std::unique_ptr<ImageEffect> effect(retrieve_effect(handle));
  // The handle is cleared first and the effect is deleted on return, so the handle no longer
  // refers to the object while its destructor runs.
  store_effect(handle, nullptr);
  return kOfxStatOK;
}

// Compares the action name with each known instance action in turn. Helpers that need no
// out-arguments, or no in-arguments, are not given them.
OfxStatus instance_action(const std::string& action, OfxImageEffectHandle handle, const PropertySet& in,
                          const PropertySet& out) {
  ImageEffect* effect = retrieve_effect(handle);
  // This test comes before the action name is looked at, so even an unknown action on a handle
  // without an effect gets kOfxStatErrBadHandle and not the default reply.
  if (!effect) return kOfxStatErrBadHandle;
  if (action == kOfxImageEffectActionRender) return render(*effect, in);
  if (action == kOfxImageEffectActionIsIdentity) return is_identity(*effect, in, out);
  if (action == kOfxActionInstanceChanged) return instance_changed(*effect, in);
  if (action == kOfxActionBeginInstanceChanged) {
    effect->beginChanged(change_reason_from_string(in.getString(kOfxPropChangeReason)));
    return kOfxStatOK;
  }
  if (action == kOfxActionEndInstanceChanged) {
    effect->endChanged(change_reason_from_string(in.getString(kOfxPropChangeReason)));
    return kOfxStatOK;
  }
  if (action == kOfxImageEffectActionGetRegionOfDefinition) return region_of_definition(*effect, in, out);
  if (action == kOfxImageEffectActionGetRegionsOfInterest) return regions_of_interest(*effect, in, out);
  if (action == kOfxImageEffectActionGetFramesNeeded) return frames_needed(*effect, in, out);
  if (action == kOfxImageEffectActionGetClipPreferences) return clip_preferences(*effect, out);
  if (action == kOfxImageEffectActionGetTimeDomain) return time_domain(*effect, out);
  if (action == kOfxImageEffectActionBeginSequenceRender) return begin_sequence(*effect, in);
  if (action == kOfxImageEffectActionEndSequenceRender) return end_sequence(*effect, in);
  if (action == kOfxActionBeginInstanceEdit) {
    effect->beginEdit();
    return kOfxStatOK;
  }
  if (action == kOfxActionEndInstanceEdit) {
    effect->endEdit();
    return kOfxStatOK;
  }
  if (action == kOfxActionPurgeCaches) {
    effect->purgeCaches();
    return kOfxStatOK;
  }
  if (action == kOfxActionSyncPrivateData) {
    effect->syncPrivateData();
    return kOfxStatOK;
  }
  // An action that is not listed above is no error: the default reply tells the host to carry on
  // as if the plug-in had not handled it.
  return kOfxStatReplyDefault;
}

}  // namespace

// Load and unload work on the factory alone, the describe and create actions need a handle, and
// everything else needs an instance. The tests below follow that order. The whole body runs inside
// guarded(), because an exception leaving this noexcept function would end the process.
OfxStatus mainEntry(const char* action, const void* raw, OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs,
                    PluginFactory* factory) noexcept {
  return guarded([&]() -> OfxStatus {
    // A null action must be caught before the next line, since building a std::string from a null
    // pointer is undefined.
    if (!action || !factory) return kOfxStatFailed;
    const std::string a = action;
    if (a == kOfxActionLoad) {
      // Stays outside the try, whose handler undoes a completed load_suites(). The host
      // description comes next because it is read through the suites, and the factory comes last
      // so that its load() can already ask about the host.
      load_suites();
      try {
        read_host_description();
        factory->load();
      } catch (...) {
        // A host sends no unload after a failed load; the suites must not outlive it.
        unload_suites();
        throw;
      }
      return kOfxStatOK;
    }
    if (a == kOfxActionUnload) {
      // The destructor runs after factory->unload() has returned or thrown, so the suites are
      // still loaded while the factory cleans up. The remembered parameter names go before the
      // suites.
      struct Release {
        const PluginFactory* factory;
        ~Release() {
          forget_params(factory);
          unload_suites();
        }
      } release{factory};  // also when the factory's unload fails
      factory->unload();
      return kOfxStatOK;
    }
    // Only load and unload get past without a handle; from here on a null one is refused.
    auto handle = static_cast<OfxImageEffectHandle>(const_cast<void*>(raw));
    if (!handle) return kOfxStatErrBadHandle;
    if (a == kOfxActionDescribe) {
      // The descriptor lives only for this call. What must last is passed on to the host while
      // describe() runs.
      ImageEffectDescriptor descriptor(handle);
      factory->describe(descriptor);
      return kOfxStatOK;
    }
    if (a == kOfxImageEffectActionDescribeInContext) {
      const ContextEnum context = context_from_string(PropertySet(inArgs).getString(kOfxImageEffectPropContext));
      ImageEffectDescriptor descriptor(handle);
      factory->describeInContext(descriptor, context);
      // Reached only if describeInContext() did not throw. The descriptor is new for each call, so
      // the names are exactly those defined for this context; create_instance() looks them up
      // later.
      remember_params(factory, context, descriptor.getParamNames());
      return kOfxStatOK;
    }
    if (a == kOfxActionCreateInstance) return create_instance(*factory, handle);
    if (a == kOfxActionDestroyInstance) return destroy_instance(handle);
    return instance_action(a, handle, PropertySet(inArgs), PropertySet(outArgs));
  });
}

}  // namespace OFX::Private
