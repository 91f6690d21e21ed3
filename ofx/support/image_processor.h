#pragma once
// The base of a render processor: the destination image, the render window and the GPU render
// arguments of one render call. Rendering runs on the host's calling thread; the library starts
// no threads of its own (hosts thread frames themselves).

#include "ofx/api/ofxCore.h"
#include "ofx/support/arguments.h"

namespace OFX {

class ImageEffect;
class Image;

class ImageProcessor {
 public:
  explicit ImageProcessor(ImageEffect& effect) : _effect(effect) {}
  ImageProcessor(const ImageProcessor&) = delete;
  ImageProcessor& operator=(const ImageProcessor&) = delete;
  virtual ~ImageProcessor() = default;

  void setDstImg(Image* image) { _dstImg = image; }
  void setRenderWindow(const OfxRectI& window) { _renderWindow = window; }
  // Takes the OpenCL flag and, only when it is set, the host's command queue.
  void setGPURenderArgs(const RenderArguments& args);

  virtual void preProcess() {}
  virtual void processImagesOpenCL() {}
  // The CPU path over one window; called once for the whole render window.
  virtual void multiThreadProcessImages(OfxRectI) {}
  virtual void postProcess() {}
  // Without a destination image or with an empty window: nothing. Otherwise preProcess, the
  // OpenCL or the CPU path, postProcess.
  virtual void process();

 protected:
  ImageEffect& _effect;
  Image* _dstImg = nullptr;
  OfxRectI _renderWindow{0, 0, 0, 0};
  bool _isEnabledOpenCLRender = false;
  void* _pOpenCLCmdQ = nullptr;
};

}  // namespace OFX
