#pragma once
// The objects behind the host's handles: their property sets, and the C++ objects kept in each
// handle's instance-data property.

#include "ofx/api/ofxImageEffect.h"
#include "ofx/api/ofxInteract.h"

namespace OFX {
class ImageEffect;
class Interact;
}  // namespace OFX

namespace OFX::Private {

// The property and parameter sets behind the host's handles; raise on a failure status.
OfxPropertySetHandle effect_properties(OfxImageEffectHandle handle);
OfxParamSetHandle effect_params(OfxImageEffectHandle handle);
OfxPropertySetHandle interact_properties(OfxInteractHandle handle);

// Null when the handle has no instance (yet, or any more).
ImageEffect* retrieve_effect(OfxImageEffectHandle handle);
void store_effect(OfxImageEffectHandle handle, ImageEffect* effect);

Interact* retrieve_interact(OfxInteractHandle handle);
void store_interact(OfxInteractHandle handle, Interact* interact);

}  // namespace OFX::Private
