#include "ofx/support/optional_properties.h"

#include <algorithm>
#include <array>

#include "ofx/api/ofxGPURender.h"
#include "ofx/api/ofxImageEffect.h"
#include "ofx/api/ofxParam.h"

namespace OFX::Private {

bool is_optional_property(std::string_view name) {
  static constexpr std::array<std::string_view, 10> optional = {
      kOfxImageEffectPropNoSpatialAwareness,
      kOfxImageEffectPropOpenGLRenderSupported,
      kOfxImageEffectPropOpenCLRenderSupported,
      kOfxImageEffectPropOpenCLSupported,
      kOfxImageEffectPropCudaRenderSupported,
      kOfxImageEffectPropCudaStreamSupported,
      kOfxImageEffectPropMetalRenderSupported,
      kOfxParamPropUseHostOverlayHandle,
      kOfxParamPropChoiceEnum,
      kOfxParamPropChoiceOrder,
  };
  return std::ranges::find(optional, name) != optional.end();
}

}  // namespace OFX::Private
