/*
 * Turns the bright parts of a frame into a soft glow and adds it back. process() reduces the
 * source into a working texture, derives the edge map and the emitter from it, writes the masked
 * emitter back over it, blurs that and blends it with the full-size source. The two blend kernels
 * fetch textures and settings through callbacks at dispatch time, so the member textures must stay
 * in place until the last blend.
 */
#include "engine/light/film_bloom_kernel.h"

#include "engine/blur/fast_blur.h"
#include "engine/ca/edges_detector.h"

namespace velumbra {

namespace {

float norm(const State::Limits& limits) { return limits.get_normalized_value(); }

}  // namespace

// The base reduction runs on the installed library without waiting, as helper passes without a
// flag of their own do.
FilmBloomKernel::FilmBloomKernel(CommandQueue command_queue, const State& state,
                                 const std::shared_ptr<TextureHolder>& source,
                                 const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                                 const std::string& library_path)
    : ReducedStateKernel(command_queue, state, source, destination, box_average, Command::WAIT_UNTIL_COMPLETED, ""),
      mask_blender_kernel_(std::make_shared<Kernel>(command_queue, "kernel_glowMaskBlender", nullptr, nullptr,
                                                    wait_until_completed, library_path)),
      blender_kernel_(std::make_shared<Kernel>(command_queue, "kernel_glowBlender", nullptr, destination,
                                               wait_until_completed, library_path)) {
  mask_blender_kernel_->setup_callback = [this](CommandEncoder& encoder) {
    encoder.set(edges_texture_, 2);
    return CommandEncoder::Size{};
  };
  // The callback outlives the constructor, so it reads this->state(); plain state would name the
  // constructor's parameter. Slot 0 carries the blurred glow, so the frame itself comes in at slot
  // 2.
  blender_kernel_->setup_callback = [this](CommandEncoder& encoder) {
    const State::Bloom& b = this->state().bloom;
    encoder.set(get_source(), 2);
    encoder.set(emitter_texture_, 3);
    encoder.set(b.mask_view.mode, 4);
    encoder.set(norm(b.lights_mask_level), 5);
    encoder.set(norm(b.impact), 6);
    encoder.set(norm(b.saturation), 7);
    return CommandEncoder::Size{};
  };
}

FilmBloomKernel::~FilmBloomKernel() = default;

// The options are filled by position, so their order must match the struct. With the defaults the
// inverse mask radius is 32 * 3.6 = 115.2.
FilmBloomEmitterKernel::Options FilmBloomKernel::get_emitter_options() const {
  const State::Bloom& b = state().bloom;
  const float depth = b.bloom.get_diffusion_depth();
  return {b.bloom.thresholds.get_upper(), depth, norm(b.bloom.brightness_amplify),
          b.bloom.inverse_mask.edge_radius * depth, norm(b.falloff)};
}

// Only the base pass is pointed at the working texture; get_destination() still names the final
// result, which the last blend needs.
void FilmBloomKernel::alloc_textures() {
  keep_or_make({&working_texture_, &blurred_texture_, &edges_texture_, &emitter_texture_});
  Kernel::set_destination(working_texture_);
}

void FilmBloomKernel::free_textures() {
  working_texture_.reset();
  blurred_texture_.reset();
  edges_texture_.reset();
  emitter_texture_.reset();
}

void FilmBloomKernel::process() {
  require_textures("FilmBloomKernel");
  const State::Bloom& b = state().bloom;
  const CommandQueue queue = get_command_queue();
  // The base pass was built with a fixed flag and an empty path, so the caller's values are taken
  // from the blender.
  const bool wait = blender_kernel_->get_wait_completed();
  const std::string& library = blender_kernel_->get_library_path();

  alloc_textures();
  ResampleKernel::process();  // source -> working
  const EdgesDetector::Options edges{norm(b.edges_mask.details_radius), b.edges_mask.edge_radius,
                                     b.edges_mask.edge_width, b.edges_mask.edge_strength};
  EdgesDetector(queue, edges, nullptr, nullptr, wait, library).process(working_texture_, edges_texture_);
  FilmBloomEmitterKernel(queue, get_emitter_options(), nullptr, nullptr, wait, library)
      .process(working_texture_, emitter_texture_);
  // Overwrites the working texture, so the edge finder and the emitter must have read it by now.
  mask_blender_kernel_->process(emitter_texture_, working_texture_);
  FastBlur(queue, nullptr, nullptr, b.get_smoothness(), wait, library).process(working_texture_, blurred_texture_);
  blender_kernel_->process(blurred_texture_, get_destination());
  free_textures();
}

}  // namespace velumbra
