#pragma once
// Renders one frame: fetches the two host images, takes the host's OpenCL queue or borrows one
// from the device cache, uploads the source, has the engine render the frame (a copy of the source,
// the blur-only path or the frame pipeline) and downloads it into the output image. One per
// render call; a borrowed queue goes back to the cache when the processor goes.

#include <memory>

#include "engine/state.h"
#include "gpu/command_queue.h"
#include "gpu/device.h"
#include "ofx/plugin/image.h"
#include "ofx/plugin/image_transfer.h"
#include "ofx/support/support.h"

namespace velumbra::ofx {

// A texture-memory failure while the six-second warning rule keeps the host quiet: the frame is
// dropped with a memory status and no message.
class SilentMemoryFailure : public std::bad_alloc {
 public:
  const char* what() const noexcept override { return "texture memory exhausted (warning already sent)"; }
};

class Processor : public OFX::ImageProcessor {
 public:
  Processor(OFX::ImageEffect& effect, const State& state);
  ~Processor() override;

  // Fetches the images and chooses the queue. Throws std::runtime_error with the reason when an
  // image is missing, the two formats or bounds differ, or no queue can be had.
  Processor& set_context(OFX::Clip* source, OFX::Clip* output, const OFX::RenderArguments& args);

  // preProcess, processImagesOpenCL, postProcess. A texture-memory failure warns the host when
  // the warning rule allows and leaves as std::bad_alloc (SilentMemoryFailure when it does not).
  void process() override;
  void preProcess() override;
  void processImagesOpenCL() override;
  void postProcess() override;

  // Whether this frame runs on the host's queue (and so on the host's device buffers).
  bool uses_host_queue() const { return host_queue_; }

 private:
  void warn_memory(const std::exception& failure);
  void download(const std::shared_ptr<TextureHolder>& texture);

  State state_;
  // Declared first so that it goes last: the queue returns to the cache after everything made on
  // it is released.
  CommandQueueLease lease_;
  std::unique_ptr<Image> source_;
  std::unique_ptr<Image> destination_;
  std::unique_ptr<Image2Texture> source_transfer_;
  std::shared_ptr<TextureHolder> destination_texture_;
  CommandQueue queue_ = nullptr;
  bool host_queue_ = false;
  const bool download_wait_ = false;
};

}  // namespace velumbra::ofx
