#pragma once
// The bloom's emitting highlights: the light above the threshold (soft knee), diffused by a fast
// blur, scaled by the brightness and lowered inside wide emitting areas by a blurred inverse mask
// of the emission.

#include <memory>
#include <string>

#include "gpu/kernel.h"

namespace velumbra {

// The inverse mask ("kernel_glowReveresedEdges"): 1 where nothing emits, falling to 0 inside the
// emitting area, then blurred by `radius`.
class FilmBloomInverseMask : public Kernel {
 public:
  FilmBloomInverseMask(CommandQueue command_queue, float radius, const std::shared_ptr<TextureHolder>& source,
                       const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                       const std::string& library_path);

  void set_radius(float radius) { radius_ = radius; }
  float get_radius() const { return radius_; }

  // Throws std::runtime_error without a source or a destination.
  void process() override;
  using Kernel::process;

 private:
  float radius_;
};

class FilmBloomEmitterKernel : public Kernel {
 public:
  struct Options {
    float threshold = 0;            // light key at which emission starts
    float diffusion_depth = 0;      // blur radius of the emission
    float brightness = 0;           // the dispatch scales the emission by 2.5 x this
    float inverse_mask_radius = 0;  // blur radius of the inverse mask
    float falloff = 0;              // soft-knee width as a share of the threshold
  };

  FilmBloomEmitterKernel(CommandQueue command_queue, Options options, const std::shared_ptr<TextureHolder>& source,
                         const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                         const std::string& library_path);

  // The inverse mask keeps the radius it was made with.
  void update_options(const Options& options) { options_ = options; }
  const Options& get_options() const { return options_; }
  // A texture of the source's description, or empty without a source.
  std::shared_ptr<TextureHolder> make_resampled_texture() const;
  // The inverse mask's texture, kept between runs on sources of one description.
  const std::shared_ptr<TextureHolder>& get_resampled_texture() const { return resampled_texture_; }
  const std::shared_ptr<FilmBloomInverseMask>& get_inverse_mask() const { return inverse_mask_; }

  // Throws std::runtime_error without a source or a destination.
  void process() override;
  using Kernel::process;

 private:
  Options options_;
  std::shared_ptr<TextureHolder> resampled_texture_;
  std::shared_ptr<FilmBloomInverseMask> inverse_mask_;
  std::shared_ptr<Kernel> brightness_kernel_;
  std::shared_ptr<Kernel> inverse_mask_blend_kernel_;
};

}  // namespace velumbra
