#include "ofx/support/instance_data.h"

#include "ofx/support/property_set.h"
#include "ofx/support/status.h"
#include "ofx/support/suites.h"

namespace OFX::Private {
namespace {

PropertySet effect_props(OfxImageEffectHandle handle) {
  OfxPropertySetHandle props = nullptr;
  throwOnFailure(suites().effect->getPropertySet(handle, &props));
  return PropertySet(props);
}

PropertySet interact_props(OfxInteractHandle handle) {
  if (!suites().interact) throwHostMissingSuiteException(kOfxInteractSuite);
  OfxPropertySetHandle props = nullptr;
  throwOnFailure(suites().interact->interactGetPropertySet(handle, &props));
  return PropertySet(props);
}

}  // namespace

ImageEffect* retrieve_effect(OfxImageEffectHandle handle) {
  return static_cast<ImageEffect*>(effect_props(handle).getPointer(kOfxPropInstanceData));
}

void store_effect(OfxImageEffectHandle handle, ImageEffect* effect) {
  effect_props(handle).setPointer(kOfxPropInstanceData, effect);
}

Interact* retrieve_interact(OfxInteractHandle handle) {
  return static_cast<Interact*>(interact_props(handle).getPointer(kOfxPropInstanceData));
}

void store_interact(OfxInteractHandle handle, Interact* interact) {
  interact_props(handle).setPointer(kOfxPropInstanceData, interact);
}

}  // namespace OFX::Private
