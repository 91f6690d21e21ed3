/*
 * Builds an edge map in three GPU steps: blur the source, take derivatives of the blurred copy,
 * then blur those into the destination. process() runs the sequence and creates both intermediate
 * textures at the source's size, dropping each once it is used up. The options are read during the
 * run, so a change made through update_options() takes effect at the next process().
 */
#include "engine/ca/edges_detector.h"

#include <stdexcept>

#include "engine/blur/fast_blur.h"
#include "kernels/resample_kernel.h"

namespace velumbra {

EdgesDetector::EdgesDetector(CommandQueue command_queue, const Options& options,
                             const std::shared_ptr<TextureHolder>& source,
                             const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                             const std::string& library_path)
    : Kernel(command_queue, "kernel_derivative_edges", source, destination, wait_until_completed, library_path),
      options_(options) {}

EdgesDetector::~EdgesDetector() = default;

// Falls linearly and is not clamped: a details_radius of 0.5 gives 0.5 x 15 + 1 = 8.5 texels.
float EdgesDetector::get_blur_details_radius() const { return (1.0f - options_.details_radius) * 15.0f + 1.0f; }

std::shared_ptr<TextureHolder> EdgesDetector::make_resampled_texture() const {
  const auto& source = get_source();
  if (!source) return nullptr;
  return make_texture(static_cast<size_t>(static_cast<float>(source->get_width())),
                      static_cast<size_t>(static_cast<float>(source->get_height())), 1);
}

void EdgesDetector::process() {
  const auto& source = get_source();
  const auto& destination = get_destination();
  if (!source || !destination)
    throw std::runtime_error("EdgesDetector: needs a source and a destination texture");
  edges_ = make_resampled_texture();
  FastBlur blur(get_command_queue(), nullptr, nullptr, get_blur_details_radius(), get_wait_completed(),
                get_library_path());
  blurred_ = make_resampled_texture();
  blur.process(source, blurred_);
  // Both textures are bound here because this pass works on the intermediates, not on the kernel's
  // own source and destination. The grid is given explicitly since the destination may differ in
  // size from the edge map.
  execute([this](CommandEncoder& encoder) {
    encoder.set(blurred_, 0);
    encoder.set(edges_, 1);
    encoder.set(options_.edge_width, 2);
    encoder.set(options_.edge_strength, 3);
    return CommandEncoder::Size{edges_->get_width(), edges_->get_height(), edges_->get_depth()};
  });
  blurred_.reset();
  blur.set_radius(options_.edge_radius);
  // Into a destination of the edge map's own size the second blur writes directly: resampling
  // it there would only copy it, a whole pass at the frame's size for the bloom.
  if (edges_->get_width() == destination->get_width() && edges_->get_height() == destination->get_height() &&
      edges_->get_depth() == destination->get_depth()) {
    blur.process(edges_, destination);
  } else {
    // Blurring before the resampling keeps edge_radius in texels of the edge map, whatever size
    // the destination has.
    blur.process(edges_, edges_);
    ResampleKernel(get_command_queue(), edges_, destination, ResampleKernel::bilinear, get_wait_completed(),
                   get_library_path())
        .process();
  }
  edges_.reset();
}

}  // namespace velumbra
