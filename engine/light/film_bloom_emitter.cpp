/*
 * Turns a frame into the light that the bloom spreads, as a chain of dispatches that works mostly
 * in place on the destination. The first dispatch extracts the emission from the source; the later
 * ones read and rewrite that result. The inverse mask is the one intermediate with a texture of
 * its own, so it can be taken from the sharp emission and still be there for the blend at the end.
 * The order of the steps in process() is therefore part of the result.
 */
#include "engine/light/film_bloom_emitter.h"

#include <stdexcept>

#include "engine/blur/fast_blur.h"

namespace velumbra {

namespace {

CommandEncoder::Size size_of(const std::shared_ptr<TextureHolder>& texture) {
  if (!texture) return {0, 0, 0};
  return {texture->get_width(), texture->get_height(), texture->get_depth()};
}

// Both process() methods call this before their first dispatch, so a missing texture ends in an
// exception that names the pass and nothing is written.
void require_textures(const Kernel& kernel, const char* pass) {
  if (!kernel.get_source() || !kernel.get_destination())
    throw std::runtime_error(std::string(pass) + ": needs a source and a destination texture");
}

}  // namespace

// Its own dispatch runs on the installed library without waiting, as helper passes without a
// flag of their own do; the blur uses the flag and library path it was given.
FilmBloomInverseMask::FilmBloomInverseMask(CommandQueue command_queue, float radius,
                                           const std::shared_ptr<TextureHolder>& source,
                                           const std::shared_ptr<TextureHolder>& destination,
                                           bool /*wait_until_completed*/, const std::string& /*library_path*/)
    : Kernel(command_queue, "kernel_glowReveresedEdges", source, destination, Command::WAIT_UNTIL_COMPLETED, ""),
      radius_(radius) {}

// Writes the mask into the destination and then softens it there, so the source stays unchanged
// and the caller can go on using it.
void FilmBloomInverseMask::process() {
  require_textures(*this, "FilmBloomInverseMask");
  execute([this](CommandEncoder& encoder) {
    encoder.set(get_source(), 0);
    encoder.set(get_destination(), 1);
    encoder.set(true, 2);
    return size_of(get_destination());
  });
  // The blur is built anew on each run, so it picks up the current radius and destination; a
  // set_radius() call takes effect at the next process().
  FastBlur(get_command_queue(), get_destination(), get_destination(), radius_, get_wait_completed(),
           get_library_path())
      .process();
}

FilmBloomEmitterKernel::FilmBloomEmitterKernel(CommandQueue command_queue, Options options,
                                               const std::shared_ptr<TextureHolder>& source,
                                               const std::shared_ptr<TextureHolder>& destination,
                                               bool wait_until_completed, const std::string& library_path)
    : Kernel(command_queue, "kernel_glowUpperThreshold", source, destination, wait_until_completed, library_path),
      options_(options),
      resampled_texture_(make_resampled_texture()),
      inverse_mask_(std::make_shared<FilmBloomInverseMask>(command_queue, options.inverse_mask_radius, destination,
                                                           resampled_texture_, wait_until_completed, library_path)),
      brightness_kernel_(std::make_shared<Kernel>(command_queue, "kernel_glowBrightness", destination, destination,
                                                  wait_until_completed, library_path)),
      inverse_mask_blend_kernel_(std::make_shared<Kernel>(command_queue, "kernel_glowBlendInverseMask", destination,
                                                          destination, wait_until_completed, library_path)) {
  // The callbacks read options_ through this when they run, so update_options() reaches the next
  // frame without rebuilding the kernels. A brightness of 0.4 gives a factor of 1.0. Because they
  // hold a plain pointer, a copy of this object would share kernels that still read the original's
  // members.
  brightness_kernel_->setup_callback = [this](CommandEncoder& encoder) {
    encoder.set(options_.brightness * 2.5f, 2);
    return CommandEncoder::Size{};
  };
  // Binds the member and not a texture captured at construction, because process() may replace it
  // when the source changes.
  inverse_mask_blend_kernel_->setup_callback = [this](CommandEncoder& encoder) {
    encoder.set(resampled_texture_, 2);
    return CommandEncoder::Size{};
  };
}

// Taking the source's description gives the mask the size and format of the frame. An empty result
// is acceptable at construction, since process() checks the source before it needs the texture.
std::shared_ptr<TextureHolder> FilmBloomEmitterKernel::make_resampled_texture() const {
  const auto& source = get_source();
  if (!source) return nullptr;
  return source->get_desc().make(get_command_queue());
}

void FilmBloomEmitterKernel::process() {
  require_textures(*this, "FilmBloomEmitterKernel");
  const std::shared_ptr<TextureHolder> source = get_source();
  const std::shared_ptr<TextureHolder> destination = get_destination();
  // Reallocates only when there is no texture yet or the description differs, as when frames go
  // from 1920x1080 to 3840x2160; a run of like frames reuses one texture.
  if (!resampled_texture_ || !(resampled_texture_->get_desc() == source->get_desc()))
    resampled_texture_ = make_resampled_texture();
  execute([&](CommandEncoder& encoder) {
    encoder.set(source, 0);
    encoder.set(destination, 1);
    encoder.set(options_.threshold, 2);
    encoder.set(options_.falloff, 3);
    return size_of(destination);
  });
  // Must come before the blur, as the mask is derived from the destination as it stands now. Both
  // textures are passed explicitly because those given at construction may have been replaced
  // since.
  inverse_mask_->process(destination, resampled_texture_);
  FastBlur(get_command_queue(), destination, destination, options_.diffusion_depth, get_wait_completed(),
           get_library_path())
      .process();
  brightness_kernel_->process(destination, destination);
  // Comes last because it needs the finished mask as well as the diffused and scaled emission.
  inverse_mask_blend_kernel_->process(destination, destination);
}

}  // namespace velumbra
