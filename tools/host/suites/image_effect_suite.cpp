// The image effect suite: effect, clip and image handles, and image memory.

#include <cstring>
#include <vector>

#include "tools/host/effect.h"
#include "tools/host/host.h"
#include "tools/host/instance.h"
#include "tools/host/suites.h"

namespace velumbra::host {

namespace {

// A block handed to plug-ins as an opaque handle. The vector starts zero-filled, and `locks`
// counts the locks not yet matched by an unlock.
struct ImageMemory : SuiteObject {
  explicit ImageMemory(size_t bytes) : data(bytes) {}
  std::vector<unsigned char> data;
  int locks = 0;
};

// May be null, so the lookups below test it and then answer null, which their callers turn into
// kOfxStatErrBadHandle.
Host* host() { return Host::current(); }

Effect* effect_of(OfxImageEffectHandle handle, const char* function) {
  return host() ? host()->lookup<Effect>(handle, HandleKind::effect, function) : nullptr;
}

Clip* clip_of(OfxImageClipHandle handle, const char* function) {
  return host() ? host()->lookup<Clip>(handle, HandleKind::clip, function) : nullptr;
}

// Uses host() without a test, so a current host is a precondition; a successful handle lookup
// proves there is one.
OfxStatus refuse(const char* function, OfxStatus status, const std::string& object, const std::string& name,
                 const std::string& detail) {
  host()->record(Misuse{function, status, object, name, detail});
  return status;
}

OfxStatus getPropertySet(OfxImageEffectHandle handle, OfxPropertySetHandle* props) {
  Effect* effect = effect_of(handle, "getPropertySet");
  if (!effect) return kOfxStatErrBadHandle;
  if (!props) return refuse("getPropertySet", kOfxStatErrValue, "image effect", "", "null result pointer");
  // Traced only after the handle resolves, because the record takes its object name from the
  // effect.
  if (host()->tracing()) host()->trace(Call{"getPropertySet", effect->props().description(), ""});
  *props = effect->props().handle();
  return kOfxStatOK;
}

OfxStatus getParamSet(OfxImageEffectHandle handle, OfxParamSetHandle* params) {
  Effect* effect = effect_of(handle, "getParamSet");
  if (!effect) return kOfxStatErrBadHandle;
  if (!params) return refuse("getParamSet", kOfxStatErrValue, "image effect", "", "null result pointer");
  if (host()->tracing()) host()->trace(Call{"getParamSet", effect->props().description(), ""});
  *params = effect->params().handle();
  return kOfxStatOK;
}

OfxStatus clipDefine(OfxImageEffectHandle handle, const char* name, OfxPropertySetHandle* props) {
  Effect* effect = effect_of(handle, "clipDefine");
  if (!effect) return kOfxStatErrBadHandle;
  // A null name becomes an empty string, since std::string cannot be built from null; it is then
  // refused below as an empty clip name.
  const std::string clip_name = name ? name : "";
  if (host()->tracing()) host()->trace(Call{"clipDefine", effect->props().description(), clip_name});
  // The context property is what tells a describe-in-context descriptor from other descriptors, so
  // both conditions are needed.
  if (!effect->is_descriptor() || !effect->props().has(kOfxImageEffectPropContext))
    return refuse("clipDefine", kOfxStatErrBadHandle, effect->props().description(), clip_name,
                  "clips are defined on the descriptor of describe-in-context only");
  if (clip_name.empty()) return refuse("clipDefine", kOfxStatErrValue, "effect descriptor", "", "empty clip name");
  Clip* clip = effect->define_clip(clip_name);
  // A null result from define_clip() is answered as a duplicate name.
  if (!clip) return refuse("clipDefine", kOfxStatErrExists, "effect descriptor", clip_name, "clip defined twice");
  // The property handle is optional here: a null `props` still defines the clip.
  if (props) *props = clip->props().handle();
  return kOfxStatOK;
}

OfxStatus clipGetHandle(OfxImageEffectHandle handle, const char* name, OfxImageClipHandle* clip_handle,
                        OfxPropertySetHandle* props) {
  Effect* effect = effect_of(handle, "clipGetHandle");
  if (!effect) return kOfxStatErrBadHandle;
  const std::string clip_name = name ? name : "";
  if (host()->tracing()) host()->trace(Call{"clipGetHandle", effect->props().description(), clip_name});
  Clip* clip = effect->find_clip(clip_name);
  if (!clip)
    return refuse("clipGetHandle", kOfxStatErrUnknown, effect->props().description(), clip_name,
                  "no clip defined with this name");
  // Unlike `props`, the clip handle is required. The name is looked up first, so an unknown clip
  // is reported ahead of a null pointer.
  if (!clip_handle) return refuse("clipGetHandle", kOfxStatErrValue, "clip", clip_name, "null result pointer");
  *clip_handle = clip->handle();
  if (props) *props = clip->props().handle();
  return kOfxStatOK;
}

OfxStatus clipGetPropertySet(OfxImageClipHandle handle, OfxPropertySetHandle* props) {
  Clip* clip = clip_of(handle, "clipGetPropertySet");
  if (!clip) return kOfxStatErrBadHandle;
  if (!props) return refuse("clipGetPropertySet", kOfxStatErrValue, "clip", clip->name(), "null result pointer");
  *props = clip->props().handle();
  return kOfxStatOK;
}

OfxStatus clipGetImage(OfxImageClipHandle handle, OfxTime time, const OfxRectD* /*region*/,
                       OfxPropertySetHandle* image) {
  Clip* clip = clip_of(handle, "clipGetImage");
  if (!clip) return kOfxStatErrBadHandle;
  if (host()->tracing()) host()->trace(Call{"clipGetImage", "clip", clip->name()});
  if (!image) return refuse("clipGetImage", kOfxStatErrValue, "clip", clip->name(), "null result pointer");
  // A clip whose owner has no instance belongs to a descriptor, and there is nothing to fetch
  // from.
  Instance* instance = clip->owner().instance();
  if (!instance)
    return refuse("clipGetImage", kOfxStatErrBadHandle, "clip descriptor", clip->name(), "descriptors have no images");
  auto fetched = instance->fetch_image(*clip, time);
  // A failed fetch is answered with kOfxStatFailed and no misuse is recorded here. *image is left
  // unwritten.
  if (!fetched) return kOfxStatFailed;
  *image = (*fetched)->handle();
  return kOfxStatOK;
}

// An image reaches the plug-in as a property set handle, so the lookup alone cannot tell it from
// other property sets.
OfxStatus clipReleaseImage(OfxPropertySetHandle handle) {
  auto* props = host() ? host()->lookup<PropertySet>(handle, HandleKind::property_set, "clipReleaseImage") : nullptr;
  if (!props) return kOfxStatErrBadHandle;
  if (host()->tracing()) host()->trace(Call{"clipReleaseImage", "image", ""});
  // This test has to precede the cast below, which is valid only for an Image. has() comes first
  // because get_string() throws on an undefined property.
  if (!props->has(kOfxPropType) || props->get_string(kOfxPropType) != kOfxTypeImage)
    return refuse("clipReleaseImage", kOfxStatErrBadHandle, props->description(), "", "not an image");
  auto* image = static_cast<Image*>(props);
  // The image goes back to the owner it refers to, and neither `image` nor `props` is used
  // afterwards.
  image->owner.release_image(image);
  return kOfxStatOK;
}

OfxStatus clipGetRegionOfDefinition(OfxImageClipHandle handle, OfxTime /*time*/, OfxRectD* bounds) {
  Clip* clip = clip_of(handle, "clipGetRegionOfDefinition");
  if (!clip) return kOfxStatErrBadHandle;
  if (!bounds) return refuse("clipGetRegionOfDefinition", kOfxStatErrValue, "clip", clip->name(), "null result pointer");
  Instance* instance = clip->owner().instance();
  if (!instance)
    return refuse("clipGetRegionOfDefinition", kOfxStatErrBadHandle, "clip descriptor", clip->name(),
                  "descriptors have no region of definition");
  *bounds = instance->clip_region(*clip);
  return kOfxStatOK;
}

// Answers 0 in every case, so a plug-in is never told to stop. The lookup result is dropped; the
// call only puts the handle through the host's check.
int abort(OfxImageEffectHandle handle) {
  effect_of(handle, "abort");
  return 0;
}

OfxStatus imageMemoryAlloc(OfxImageEffectHandle handle, size_t bytes, OfxImageMemoryHandle* memory) {
  // A null effect handle is accepted and skips the lookup; any other handle must resolve to an
  // effect.
  if (handle != nullptr && !effect_of(handle, "imageMemoryAlloc")) return kOfxStatErrBadHandle;
  if (!memory) return refuse("imageMemoryAlloc", kOfxStatErrValue, "image memory", "", "null result pointer");
  std::unique_ptr<ImageMemory> block;
  try {
    block = std::make_unique<ImageMemory>(bytes);
  } catch (const std::bad_alloc&) {
    // Catching the exception keeps it from crossing the C interface. *memory is left unwritten.
    return kOfxStatErrMemory;
  }
  // The address is read before `block` is moved from, because get() would return null afterwards.
  // It serves as the key for the handle.
  const void* address = block.get();
  *memory = static_cast<OfxImageMemoryHandle>(host()->adopt(std::move(block), address, HandleKind::image_memory));
  return kOfxStatOK;
}

OfxStatus imageMemoryFree(OfxImageMemoryHandle memory) {
  // Tested here because refuse() below needs a current host.
  if (!host()) return kOfxStatErrBadHandle;
  if (!host()->destroy(memory, HandleKind::image_memory))
    return refuse("imageMemoryFree", kOfxStatErrBadHandle, "image memory", "", "not a live image memory handle");
  return kOfxStatOK;
}

OfxStatus imageMemoryLock(OfxImageMemoryHandle memory, void** data) {
  auto* block = host() ? host()->lookup<ImageMemory>(memory, HandleKind::image_memory, "imageMemoryLock") : nullptr;
  if (!block) return kOfxStatErrBadHandle;
  if (!data) return refuse("imageMemoryLock", kOfxStatErrValue, "image memory", "", "null result pointer");
  // Locks nest, and each one hands out the same address, since the vector is not resized after
  // construction.
  ++block->locks;
  *data = block->data.data();
  return kOfxStatOK;
}

OfxStatus imageMemoryUnlock(OfxImageMemoryHandle memory) {
  auto* block = host() ? host()->lookup<ImageMemory>(memory, HandleKind::image_memory, "imageMemoryUnlock") : nullptr;
  if (!block) return kOfxStatErrBadHandle;
  // After two locks, two unlocks succeed and a third is refused, which keeps the count from going
  // below zero.
  if (block->locks == 0)
    return refuse("imageMemoryUnlock", kOfxStatErrBadHandle, "image memory", "", "unlocked more often than locked");
  --block->locks;
  return kOfxStatOK;
}

// The entries are positional and must follow the member order of OfxImageEffectSuiteV1. The
// compiler would not notice imageMemoryFree and imageMemoryUnlock changing places, as their
// signatures are the same.
const OfxImageEffectSuiteV1 suite = {
    getPropertySet,   getParamSet,     clipDefine,       clipGetHandle,    clipGetPropertySet,
    clipGetImage,     clipReleaseImage, clipGetRegionOfDefinition, abort,   imageMemoryAlloc,
    imageMemoryFree,  imageMemoryLock, imageMemoryUnlock,
};

}  // namespace

// The table has static storage, so the pointer stays valid while the program runs and callers must
// not free it.
const OfxImageEffectSuiteV1* image_effect_suite() { return &suite; }

}  // namespace velumbra::host
