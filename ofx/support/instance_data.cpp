#include "ofx/support/instance_data.h"

#include "ofx/support/property_set.h"
#include "ofx/support/status.h"
#include "ofx/support/suites.h"

namespace OFX::Private {

OfxPropertySetHandle effect_properties(OfxImageEffectHandle handle) {
  OfxPropertySetHandle props = nullptr;
  throwOnFailure(suites().effect->getPropertySet(handle, &props));
  return props;
}

OfxParamSetHandle effect_params(OfxImageEffectHandle handle) {
  OfxParamSetHandle set = nullptr;
  throwOnFailure(suites().effect->getParamSet(handle, &set));
  return set;
}

OfxPropertySetHandle interact_properties(OfxInteractHandle handle) {
  if (!suites().interact) throwHostMissingSuiteException(kOfxInteractSuite);
  OfxPropertySetHandle props = nullptr;
  throwOnFailure(suites().interact->interactGetPropertySet(handle, &props));
  return props;
}

ImageEffect* retrieve_effect(OfxImageEffectHandle handle) {
  return static_cast<ImageEffect*>(PropertySet(effect_properties(handle)).getPointer(kOfxPropInstanceData));
}

void store_effect(OfxImageEffectHandle handle, ImageEffect* effect) {
  PropertySet(effect_properties(handle)).setPointer(kOfxPropInstanceData, effect);
}

Interact* retrieve_interact(OfxInteractHandle handle) {
  return static_cast<Interact*>(PropertySet(interact_properties(handle)).getPointer(kOfxPropInstanceData));
}

void store_interact(OfxInteractHandle handle, Interact* interact) {
  PropertySet(interact_properties(handle)).setPointer(kOfxPropInstanceData, interact);
}

}  // namespace OFX::Private
