#pragma once
// Draws an overlay image over the frame ("kernel_overlay_image"): the overlay is first resized to
// the largest size that fits the destination with its aspect ratio (the limiting axis gets the
// destination's size exactly), centred along the other axis, and then copied texel for texel.
// Destination texel (x, y) takes the resized overlay's texel at (x, y) - offset; outside the
// overlay, and wherever the overlay is fully transparent, the source stays bit-exact.
//
// Options, as the compute function reads them:
//   amount    the overlay's strength, 0 to 1 (0 leaves the frame as it is)
//   option_b  set: straight-alpha "over" with coverage alpha x amount; alpha >= 255/256 counts as
//             opaque (8-bit images decode to 255/256). Clear: a hard stencil, the overlay's colour
//             (x amount) wherever its alpha reaches 1/2 and the frame elsewhere.
//   option_a  set: the result's alpha is the composite's, coverage + alpha x (1 - coverage);
//             clear: the frame's alpha passes through.
//
// Without a resized overlay (none given, or one side of the fitted size is 0) nothing is drawn and
// nothing is dispatched in place.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/math.h"
#include "gpu/kernel.h"
#include "kernels/resample_kernel.h"

namespace velumbra {

class OverlayKernel : public Kernel {
 public:
  struct Options {
    float amount = 1.0f;
    bool option_a = false;
    bool option_b = false;
  };

  OverlayKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                const std::shared_ptr<TextureHolder>& destination, const std::shared_ptr<TextureHolder>& overlay,
                Options options, ResampleKernel::Mode interpolation, bool wait_until_completed,
                const std::string& library_path);
  OverlayKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& overlay, Options options,
                ResampleKernel::Mode interpolation, bool wait_until_completed, const std::string& library_path);
  OverlayKernel(CommandQueue command_queue, Options options, ResampleKernel::Mode interpolation,
                bool wait_until_completed, const std::string& library_path);

  // A new overlay is resized at once; the overlay already held keeps its resized copy.
  void set_overlay(const std::shared_ptr<TextureHolder>& overlay);
  void set_options(Options options) { options_ = options; }
  // Takes effect at the next resize.
  void set_interpolation(ResampleKernel::Mode interpolation) { interpolation_ = interpolation; }
  // Resizes the overlay when the destination's size differs from the one it was resized for.
  void set_destination(const std::shared_ptr<TextureHolder>& destination) override;
  // Fits the overlay to the destination (see above). Without a destination or an overlay nothing
  // changes. Throws texture::memory_exception when the resized texture cannot be made.
  void resize_overlay();

  void process() override;
  using Kernel::process;
  // Binds the resized overlay (2), amount (3), option_a (4), option_b (5) and offset (6).
  void setup(CommandEncoder& encoder) override;

  const std::shared_ptr<TextureHolder>& overlay() const { return overlay_; }
  const std::shared_ptr<TextureHolder>& resized() const { return resized_; }
  Options options() const { return options_; }
  ResampleKernel::Mode interpolation() const { return interpolation_; }
  const math::float2& offset() const { return offset_; }

 private:
  std::shared_ptr<TextureHolder> overlay_;
  std::shared_ptr<TextureHolder> resized_;
  ResampleKernel::Mode interpolation_;
  Options options_;
  math::float2 offset_ = {0.0f, 0.0f};
  // The destination size of the last resize, so an unchanged size does not resize again.
  std::optional<std::pair<size_t, size_t>> resized_for_;
};

}  // namespace velumbra
