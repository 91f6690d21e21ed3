/*
 * Builds the false-colour view from one overlay pass, which is the object itself, and two passes
 * it owns. Setting a destination fits both overlays to it and fetches their images from the shared
 * caches. Processing then runs ramp, zones and scale in that order on the one destination, each
 * step working on what the step before wrote. The ramp has to come before the zone mapping to be
 * coloured by it, and the scale after it to keep its own greys.
 */
#include "engine/output/false_colors_kernel.h"

#include <stdexcept>
#include <vector>

#include "engine/defaults.h"
#include "engine/output/overlay_images.h"

namespace velumbra {

namespace {

// The legend is drawn at full strength; only the scale's blending depends on the host.
constexpr OverlayKernel::Options gradient_options{1.0f, false, true};

// The vector is static, so the reference stays valid and the constructor can take pointer and size
// from the same storage in two calls.
const std::vector<float>& zone_colors() {
  static const std::vector<float> map = Defaults::get_color_map();
  return map;
}

}  // namespace

// Both overlays start empty. Without a destination the pass still has its colour map and zone
// kernel, so the zone mapping can be used on its own.
FalseColorsKernel::FalseColorsKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                                     const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                                     const std::string& library_path)
    : OverlayKernel(command_queue, source, destination, nullptr, gradient_options, ResampleKernel::bicubic,
                    wait_until_completed, library_path),
      color_map_(MemoryHolder::Make(command_queue, zone_colors().data(), zone_colors().size() * sizeof(float))),
      zone_count_(int(Defaults::false_color_map.size())),
      false_color_(std::make_shared<Kernel>(command_queue, "kernel_falseColor", destination, destination,
                                            wait_until_completed, library_path)),
      scale_(std::make_shared<OverlayKernel>(
          command_queue, destination, destination, nullptr,
          Options{1.0f, false, Defaults::get_overlay_type() == Defaults::overlay_host}, ResampleKernel::bicubic,
          wait_until_completed, library_path)) {
  // Held by the zone kernel itself, so it captures nothing of this pass.
  false_color_->setup_callback = [map = color_map_, zones = zone_count_,
                                  kernel = false_color_.get()](CommandEncoder& encoder) {
    // The kernel is captured as a raw pointer because a shared pointer to it, stored in its own
    // callback, would keep it alive for ever. The map is a shared copy, so the buffer lives as
    // long as the callback.
    encoder.set(map, 2);
    encoder.set(zones, 3);
    const auto& target = kernel->get_destination();
    return target ? CommandEncoder::Size{target->get_width(), target->get_height(), target->get_depth()}
                  : CommandEncoder::Size{};
  };
  // The base constructor stored the destination but had no overlay to fit. This call loads the
  // images and fits them.
  if (destination) set_destination(destination);
}

void FalseColorsKernel::set_destination(const std::shared_ptr<TextureHolder>& destination) {
  OverlayKernel::set_destination(destination);
  // A null destination leaves the scale pass and both images as they were.
  if (!destination) return;
  const overlay::Resolution resolution = overlay::resolution_from(destination);
  // The scale is fitted to this destination once, here, and not again when it runs.
  scale_->set_destination(destination);
  // Set after the destination, so a new image is fitted to the new size. An empty result drops the
  // old image.
  set_overlay(overlay::false_color_gradient_image::shared().get(get_command_queue(), resolution));
  scale_->set_overlay(overlay::false_color_scale_image::shared().get(get_command_queue(), resolution));
}

void FalseColorsKernel::process() {
  const auto& destination = get_destination();
  if (!destination) throw std::runtime_error("FalseColorsKernel: the false-colour view needs a destination texture");
  // The qualified call avoids recursion into this override. Only this step reads the source; the
  // next two work in place.
  OverlayKernel::process();
  false_color_->process(destination, destination);
  scale_->process(destination, destination);
}

}  // namespace velumbra
