#pragma once
// The C++ objects behind the host's handles, kept in each handle's instance-data property.

#include "ofx/api/ofxImageEffect.h"
#include "ofx/api/ofxInteract.h"

namespace OFX {
class ImageEffect;
class Interact;
}  // namespace OFX

namespace OFX::Private {

// Null when the handle has no instance (yet, or any more).
ImageEffect* retrieve_effect(OfxImageEffectHandle handle);
void store_effect(OfxImageEffectHandle handle, ImageEffect* effect);

Interact* retrieve_interact(OfxInteractHandle handle);
void store_interact(OfxInteractHandle handle, Interact* interact);

}  // namespace OFX::Private
