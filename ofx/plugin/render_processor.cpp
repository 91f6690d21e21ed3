#include "ofx/plugin/render_processor.h"

#include <atomic>
#include <stdexcept>

#include "core/error.h"
#include "engine/pipeline/frame.h"
#include "gpu/command.h"
#include "ofx/plugin/memory_warning.h"
#include "ofx/plugin/render_seams.h"

namespace velumbra::ofx {

namespace seams {
std::function<bool()>& fail_texture_allocation() {
  static std::function<bool()> seam;
  return seam;
}
}  // namespace seams

namespace {

// The devices (listed once per process by the cache, which keeps no empty answer) are taken in
// turn, frame after frame.
std::atomic<uint32_t> device_rotation{0};

std::unique_ptr<Image> fetch(OFX::Clip* clip, double time, const char* role) {
  if (!clip) throw std::runtime_error(error_string("The effect has no %s clip", role));
  auto image = std::make_unique<Image>(clip->fetchImage(time));
  if (image->empty()) throw std::runtime_error(error_string("The host gave no %s image at time %g", role, time));
  return image;
}

std::string rect_text(const OfxRectI& r) {
  return "(" + std::to_string(r.x1) + ", " + std::to_string(r.y1) + ")-(" + std::to_string(r.x2) + ", " +
         std::to_string(r.y2) + ")";
}

bool same_bounds(const OfxRectI& a, const OfxRectI& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

}  // namespace

Processor::Processor(OFX::ImageEffect& effect, const State& state) : OFX::ImageProcessor(effect), state_(state) {}

Processor::~Processor() = default;

Processor& Processor::set_context(OFX::Clip* source, OFX::Clip* output, const OFX::RenderArguments& args) {
  source_ = fetch(source, args.time, "source");
  destination_ = fetch(output, args.time, "output");
  setGPURenderArgs(args);
  setRenderWindow(args.renderWindow);

  if (source->getPixelDepth() != output->getPixelDepth() ||
      source->getPixelComponents() != output->getPixelComponents()) {
    throw std::runtime_error(error_string("Source and output clips differ in format: depth %s and %s, components %s and %s",
                                          OFX::to_string(source->getPixelDepth()),
                                          OFX::to_string(output->getPixelDepth()),
                                          OFX::to_string(source->getPixelComponents()),
                                          OFX::to_string(output->getPixelComponents())));
  }
  // The transfers move RGBA float pixels: an image in another format would be misread.
  for (OFX::Clip* clip : {source, output}) {
    const OFX::Image& image = clip == source ? *source_->host_image() : *destination_->host_image();
    if (image.getPixelDepth() != OFX::eBitDepthFloat || image.getPixelComponents() != OFX::ePixelComponentRGBA) {
      throw std::runtime_error(error_string("The %s image is %s %s, not 32-bit float RGBA", clip->getName().c_str(),
                                            OFX::to_string(image.getPixelDepth()),
                                            OFX::to_string(image.getPixelComponents())));
    }
  }
  if (!same_bounds(source_->get_bounds(), destination_->get_bounds())) {
    throw std::runtime_error(error_string("Source bounds %s and output bounds %s differ",
                                          rect_text(source_->get_bounds()).c_str(),
                                          rect_text(destination_->get_bounds()).c_str()));
  }
  setDstImg(destination_->host_image());

  if (_isEnabledOpenCLRender && _pOpenCLCmdQ) {
    queue_ = _pOpenCLCmdQ;
    host_queue_ = true;
    return *this;
  }
  const std::vector<void*> devices = gpu_device_cache().get_device_list(2);
  if (!devices.empty()) {
    void* device = devices[device_rotation.fetch_add(1) % devices.size()];
    lease_ = gpu_device_cache().lease_command_queue(device::get_id(device));
    queue_ = lease_.get();
  }
  if (!queue_) throw std::runtime_error(error_string("GPU processing mode should be enabled with %s", "OpenCL"));
  return *this;
}

void Processor::warn_memory(const std::exception& failure) {
  if (MemoryWarning::process().due()) _effect.sendMessage(OFX::eMessageWarning, failure.what(), failure.what());
}

void Processor::process() {
  try {
    preProcess();
    processImagesOpenCL();
    postProcess();
  } catch (const texture::memory_exception& failure) {
    // Outside the passes the frame is dropped silently while the warning rule holds.
    if (!MemoryWarning::process().due()) throw SilentMemoryFailure();
    _effect.sendMessage(OFX::eMessageWarning, failure.what(), failure.what());
    throw std::bad_alloc();
  }
}

void Processor::preProcess() {
  if (!queue_) throw std::runtime_error(error_string("Processing without a command queue"));
  if (const auto& fail = seams::fail_texture_allocation(); fail && fail()) {
    throw texture::memory_exception(error_string("Texture could not be allocated (injected)"));
  }
  // The uploads run on the host's buffers exactly when the frame runs on the host's queue.
  source_transfer_ =
      std::make_unique<Image2Texture>(queue_, *source_, host_queue_, Command::WAIT_UNTIL_COMPLETED, std::string());
  if (!source_transfer_->get_texture()) {
    throw std::runtime_error(error_string("The source image of %d x %d pixels has nothing to render",
                                          source_->get_width(), source_->get_height()));
  }
  if (frame_road(state_) != FrameRoad::copy) {
    // The roads other than the copy overwrite every texel of the destination, so it is made
    // without uploading the output image into it.
    TextureDesc desc = source_transfer_->get_texture()->get_desc();
    desc.width = static_cast<size_t>(destination_->get_width());
    desc.height = static_cast<size_t>(destination_->get_height());
    destination_texture_ = TextureHolder::Make(queue_, desc);
  }
}

void Processor::processImagesOpenCL() {
  const std::shared_ptr<TextureHolder> source = source_transfer_->get_texture();
  try {
    download(render_frame(queue_, state_, source, destination_texture_, std::string()));
  } catch (const texture::memory_exception& failure) {
    // Inside the passes the warning is rate-limited but the frame always fails with the memory
    // status.
    warn_memory(failure);
    throw std::bad_alloc();
  }
}

void Processor::download(const std::shared_ptr<TextureHolder>& texture) {
  // Only the render window is the plug-in's to write: a host may render the rest of the image
  // in other calls, or keep what it holds there.
  ImageFromTexture(queue_, *destination_, texture, host_queue_, download_wait_, std::string(), _renderWindow);
}

void Processor::postProcess() {
  source_transfer_.reset();
  destination_texture_.reset();
}

}  // namespace velumbra::ofx
