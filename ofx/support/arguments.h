#pragma once
// The in-arguments of the instance actions, read from the host's property sets by the
// dispatcher and handed to the ImageEffect virtuals. A value-initialised record is all zero, as a
// plug-in expects of `RenderArguments args{}`.

#include "ofx/api/ofxCore.h"
#include "ofx/support/enums.h"

namespace OFX {

struct RenderArguments {
  double time = 0;
  OfxPointD renderScale{0, 0};
  OfxRectI renderWindow{0, 0, 0, 0};
  FieldEnum fieldToRender = eFieldNone;
  bool sequentialRenderStatus = false;
  bool interactiveRenderStatus = false;
  bool renderQualityDraft = false;
  // OpenCL render extension: when enabled, images are cl_mem buffers and the host's queue is
  // to be used for every enqueue of this call.
  bool isEnabledOpenCLRender = false;
  void* pOpenCLCmdQ = nullptr;  // cl_command_queue
};

struct IsIdentityArguments {
  double time = 0;
  OfxPointD renderScale{0, 0};
  OfxRectI renderWindow{0, 0, 0, 0};
  FieldEnum fieldToRender = eFieldNone;
};

struct InstanceChangedArgs {
  InstanceChangeReason reason = eChangeUserEdit;
  double time = 0;
  OfxPointD renderScale{0, 0};
};

struct BeginSequenceRenderArguments {
  OfxRangeD frameRange{0, 0};
  double frameStep = 0;
  bool isInteractive = false;
  OfxPointD renderScale{0, 0};
  bool sequentialRenderStatus = false;
  bool interactiveRenderStatus = false;
  bool isEnabledOpenCLRender = false;
  void* pOpenCLCmdQ = nullptr;
};

struct EndSequenceRenderArguments {
  bool isInteractive = false;
  OfxPointD renderScale{0, 0};
  bool sequentialRenderStatus = false;
  bool interactiveRenderStatus = false;
  bool isEnabledOpenCLRender = false;
  void* pOpenCLCmdQ = nullptr;
};

struct RegionOfDefinitionArguments {
  double time = 0;
  OfxPointD renderScale{0, 0};
};

struct RegionsOfInterestArguments {
  double time = 0;
  OfxPointD renderScale{0, 0};
  OfxRectD regionOfInterest{0, 0, 0, 0};
};

struct FramesNeededArguments {
  double time = 0;
};

}  // namespace OFX
