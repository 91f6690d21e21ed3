#pragma once
// Overlay interacts: the descriptor the effect hands to the host in describe, the instances the
// host creates per viewer, and the main entry that routes the host's interact actions to them.

#include <string>

#include "ofx/api/ofxCore.h"
#include "ofx/api/ofxInteract.h"
#include "ofx/support/entry_guard.h"
#include "ofx/support/property_set.h"

namespace OFX {

class ImageEffect;

struct InteractArgs {
  double time = 0;
  OfxPointD renderScale{0, 0};
};

struct DrawArgs : InteractArgs {
  OfxPointD pixelScale{1, 1};
  OfxRGBColourD backGroundColour{0, 0, 0};
};

struct PenArgs : InteractArgs {
  OfxPointD pixelScale{1, 1};
  OfxRGBColourD backGroundColour{0, 0, 0};
  OfxPointD penPosition{0, 0};          // canonical coordinates
  OfxPointI penViewportPosition{0, 0};  // viewport pixels; 0, 0 when the host does not say
  double penPressure = 0;
};

struct KeyArgs : InteractArgs {
  int keySymbol = 0;
  std::string keyString;
};

struct FocusArgs : InteractArgs {
  OfxPointD pixelScale{1, 1};
  OfxRGBColourD backGroundColour{0, 0, 0};
};

// One interact object of the host. An action answered true was used by the interact; false
// lets the host handle it.
class Interact {
 public:
  explicit Interact(OfxInteractHandle handle);
  Interact(const Interact&) = delete;
  Interact& operator=(const Interact&) = delete;
  virtual ~Interact() = default;

  OfxInteractHandle getHandle() const { return _interactHandle; }
  const PropertySet& getPropertySet() const { return _interactProperties; }
  OfxPointD getPixelScale() const;
  // Asks the host to draw the interact again; nothing on a host without the interact suite.
  void requestRedraw() const;

  virtual bool draw(const DrawArgs&) { return false; }
  virtual bool penMotion(const PenArgs&) { return false; }
  virtual bool penDown(const PenArgs&) { return false; }
  virtual bool penUp(const PenArgs&) { return false; }
  virtual bool keyDown(const KeyArgs&) { return false; }
  virtual bool keyUp(const KeyArgs&) { return false; }
  virtual bool keyRepeat(const KeyArgs&) { return false; }
  virtual void gainFocus(const FocusArgs&) {}
  virtual void loseFocus(const FocusArgs&) {}

 protected:
  OfxInteractHandle _interactHandle;
  PropertySet _interactProperties;
};

// An interact over an effect instance's viewer; _effect is the instance it belongs to.
class OverlayInteract : public Interact {
 public:
  explicit OverlayInteract(OfxInteractHandle handle);

 protected:
  ImageEffect* _effect;
};

class InteractDescriptor {
 public:
  InteractDescriptor() = default;
  InteractDescriptor(const InteractDescriptor&) = delete;
  InteractDescriptor& operator=(const InteractDescriptor&) = delete;
  virtual ~InteractDescriptor() = default;

  // Bound by the main entry before describe runs.
  void setHandle(OfxInteractHandle handle);
  OfxInteractHandle getHandle() const { return handle_; }
  const PropertySet& getPropertySet() const { return props_; }

  virtual void describe() {}

 private:
  OfxInteractHandle handle_ = nullptr;
  PropertySet props_;
};

class EffectOverlayDescriptor : public InteractDescriptor {
 public:
  virtual OfxPluginEntryPoint* getMainEntry() = 0;
  virtual Interact* createInstance(OfxInteractHandle handle, ImageEffect* effect) = 0;
};

namespace Private {
// Runs one interact action against `descriptor`; never lets an exception out.
OfxStatus interactMainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                            OfxPropertySetHandle outArgs, EffectOverlayDescriptor& descriptor) noexcept;
}  // namespace Private

// The host-callable entry of an overlay descriptor type, with one descriptor for the process.
template <class Descriptor>
struct InteractMainEntry {
  static OfxStatus overlayInteractMainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                                            OfxPropertySetHandle outArgs) {
    return Private::guarded([&] {
      static Descriptor descriptor;  // its construction may throw too
      return Private::interactMainEntry(action, handle, inArgs, outArgs, descriptor);
    });
  }
};

template <class Descriptor, class Instance>
class DefaultEffectOverlayDescriptor : public EffectOverlayDescriptor {
 public:
  Interact* createInstance(OfxInteractHandle handle, ImageEffect* effect) override {
    return new Instance(handle, effect);
  }
  OfxPluginEntryPoint* getMainEntry() override { return InteractMainEntry<Descriptor>::overlayInteractMainEntry; }
};

}  // namespace OFX
