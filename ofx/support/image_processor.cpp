#include "ofx/support/image_processor.h"

namespace OFX {

void ImageProcessor::setGPURenderArgs(const RenderArguments& args) {
  _isEnabledOpenCLRender = args.isEnabledOpenCLRender;
  _pOpenCLCmdQ = args.isEnabledOpenCLRender ? args.pOpenCLCmdQ : nullptr;
}

void ImageProcessor::process() {
  if (!_dstImg || _renderWindow.x2 <= _renderWindow.x1 || _renderWindow.y2 <= _renderWindow.y1) return;
  preProcess();
  if (_isEnabledOpenCLRender)
    processImagesOpenCL();
  else
    multiThreadProcessImages(_renderWindow);
  postProcess();
}

}  // namespace OFX
