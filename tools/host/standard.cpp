/*
 * Decides by a linear search through a fixed list whether a property name lies outside the 1.4
 * standard. PropertySet::lacks() relies on the answer when the host runs as plain 1.4.
 */
#include "tools/host/standard.h"

#include <algorithm>
#include <array>

#include "ofxGPURender.h"
#include "ofxImageEffect.h"
#include "ofxParam.h"

namespace velumbra::host {

bool is_beyond_1_4(std::string_view property) {
  // The size must follow the list: too many entries do not compile, and too few leave empty views
  // at the end that would match an empty name.
  static constexpr std::array<std::string_view, 20> names = {
      // 1.5
      kOfxImageEffectPropNoSpatialAwareness,
      kOfxParamHostPropSupportsStrChoice,
      kOfxParamHostPropSupportsStrChoiceAnimation,
      kOfxParamPropChoiceEnum,
      kOfxParamPropChoiceOrder,
      kOfxParamPropUseHostOverlayHandle,
      kOfxParamPropHasHostOverlayHandle,
      // The GPU render extensions.
      kOfxImageEffectPropOpenGLRenderSupported,
      kOfxImageEffectPropOpenCLRenderSupported,
      kOfxImageEffectPropOpenCLSupported,
      kOfxImageEffectPropOpenCLEnabled,
      kOfxImageEffectPropOpenCLCommandQueue,
      kOfxImageEffectPropOpenCLImage,
      kOfxImageEffectPropCudaRenderSupported,
      kOfxImageEffectPropCudaStreamSupported,
      kOfxImageEffectPropCudaEnabled,
      kOfxImageEffectPropCudaStream,
      kOfxImageEffectPropMetalRenderSupported,
      kOfxImageEffectPropMetalEnabled,
      kOfxImageEffectPropMetalCommandQueue,
  };
  // string_view compares characters, not addresses, so a name built at run time matches too.
  return std::ranges::find(names, property) != names.end();
}

}  // namespace velumbra::host
