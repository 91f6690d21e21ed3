#pragma once
// What the host says about itself, read once in the load action.

#include <string>
#include <vector>

#include "ofx/support/enums.h"

namespace OFX {

struct ImageEffectHostDescription {
  std::string hostName;   // kOfxPropName, e.g. "com.example.host"
  std::string hostLabel;  // kOfxPropLabel
  int versionMajor = 0;
  int versionMinor = 0;
  int versionMicro = 0;
  std::string versionLabel;
  bool hostIsBackground = false;
  bool supportsOverlays = false;
  bool supportsMultiResolution = false;
  bool supportsTiles = false;
  bool temporalClipAccess = false;
  bool supportsMultipleClipDepths = false;
  bool supportsMultipleClipPARs = false;
  bool supportsStringAnimation = false;
  bool supportsChoiceAnimation = false;
  bool supportsBooleanAnimation = false;
  bool supportsCustomInteract = false;
  bool supportsStrChoice = false;     // the string-valued choice parameter
  bool supportsOpenCLRender = false;  // the OpenCL render extension
  std::vector<ContextEnum> supportedContexts;
  std::vector<BitDepthEnum> supportedPixelDepths;
  std::vector<PixelComponentEnum> supportedComponents;
};

// The description read by the last load action; throws Exception::HostInadequate before it.
const ImageEffectHostDescription* getImageEffectHostDescription();

namespace Private {
void read_host_description();
}  // namespace Private

}  // namespace OFX
