/*
 * Keeps a copy of the overlay fitted to the destination and draws that copy over the frame. The
 * fit is redone when the overlay or the destination size changes, not for each frame. It leaves
 * behind the fitted texture, its offset and the size it was made for; processing checks the
 * texture to choose between drawing and passing the frame through, and setup binds it with the
 * options.
 */
#include "engine/output/overlay_kernel.h"

#include "engine/output/pass_through.h"

namespace velumbra {

OverlayKernel::OverlayKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                             const std::shared_ptr<TextureHolder>& destination,
                             const std::shared_ptr<TextureHolder>& overlay, Options options,
                             ResampleKernel::Mode interpolation, bool wait_until_completed,
                             const std::string& library_path)
    : Kernel(command_queue, "kernel_overlay_image", source, destination, wait_until_completed, library_path),
      overlay_(overlay),
      interpolation_(interpolation),
      options_(options) {
  // Returns at once while the destination or the overlay is missing, so the shorter constructors
  // do no resize.
  resize_overlay();
}

OverlayKernel::OverlayKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& overlay,
                             Options options, ResampleKernel::Mode interpolation, bool wait_until_completed,
                             const std::string& library_path)
    : OverlayKernel(command_queue, nullptr, nullptr, overlay, options, interpolation, wait_until_completed,
                    library_path) {}

OverlayKernel::OverlayKernel(CommandQueue command_queue, Options options, ResampleKernel::Mode interpolation,
                             bool wait_until_completed, const std::string& library_path)
    : OverlayKernel(command_queue, nullptr, nullptr, nullptr, options, interpolation, wait_until_completed,
                    library_path) {}

void OverlayKernel::set_overlay(const std::shared_ptr<TextureHolder>& overlay) {
  // The same overlay without a finished fit goes on, so a resize that failed earlier is tried
  // again.
  if (overlay == overlay_ && resized_for_) return;
  overlay_ = overlay;
  // Cleared here because resize_overlay() returns early without an overlay or destination, and the
  // old copy would still be drawn.
  resized_.reset();
  resized_for_.reset();
  resize_overlay();
}

void OverlayKernel::set_destination(const std::shared_ptr<TextureHolder>& destination) {
  Kernel::set_destination(destination);
  // An empty resized_for_ differs from any size, so a missing fit leads to a resize. A null
  // destination keeps the present copy.
  if (!destination || resized_for_ != std::pair(destination->get_width(), destination->get_height())) {
    resize_overlay();
  }
}

void OverlayKernel::resize_overlay() {
  const auto& destination = get_destination();
  if (!destination || !overlay_) return;
  const size_t dw = destination->get_width(), dh = destination->get_height();
  const size_t ow = overlay_->get_width(), oh = overlay_->get_height();
  // Kept unset until the resize has its outcome, so a resize that throws is tried again.
  resized_for_.reset();
  resized_.reset();
  offset_ = {0.0f, 0.0f};
  // Guards the divisions below; the size stays unrecorded.
  if (ow == 0 || oh == 0) return;

  // In integers, so the limiting axis gets the destination's size exactly (a float scale can
  // come out a hair short and floor a 1000-wide frame to 999).
  size_t rw = dw, rh = dh;
  // Compares dw / ow with dh / oh by cross-multiplying. A 3840 x 2160 overlay on a 1000 x 1000
  // frame is limited by width: rh = 2160 x 1000 / 3840 = 562, rounded down, and the offset becomes
  // (0, 219).
  if (dw * oh <= dh * ow) {
    rh = oh * dw / ow;
  } else {
    rw = ow * dh / oh;
  }
  if (rw == 0 || rh == 0) {  // nothing of the overlay survives (a frame one texel wide)
    // Recorded as done, so the same size is not worked out again.
    resized_for_ = std::pair(dw, dh);
    return;
  }

  // Starting from the overlay's own description keeps everything but the size the same.
  TextureDesc desc = overlay_->get_desc();
  desc.width = rw;
  desc.height = rh;
  auto resized = desc.make(get_command_queue());
  ResampleKernel(get_command_queue(), overlay_, resized, interpolation_, get_wait_completed(), get_library_path())
      .process();
  // Stored only after the resample has run, so an exception leaves no half-made copy to draw.
  resized_ = std::move(resized);
  resized_for_ = std::pair(dw, dh);
  // An odd remainder gives a half-texel offset: 4000 - 1777 gives 1111.5.
  offset_ = {float(dw - rw) / 2.0f, float(dh - rh) / 2.0f};
}

void OverlayKernel::process() {
  if (!resized_) return output::pass_through(*this);
  Kernel::process();
}

void OverlayKernel::setup(CommandEncoder& encoder) {
  if (resized_) {
    encoder.set(resized_, 2);
    encoder.set(options_.amount, 3);
    encoder.set(options_.option_a, 4);
    encoder.set(options_.option_b, 5);
    encoder.set(offset_, 6);
  }
  Kernel::setup(encoder);
}

}  // namespace velumbra
