#pragma once
// The film grain stage: softens the frame to the film's optical resolution, fills a grain texture
// laid over the film canvas (a reference film frame, 5200 x 3100 by default) and lays the grain
// onto the softened frame with "kernel_film_grain_resampler". Because the grain lives on the
// canvas, every frame size shows the same film: a larger frame shows the grain larger in pixels,
// a smaller one averages it.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/grain/film_grain_generator.h"
#include "engine/grain/grain_bank.h"
#include "engine/state.h"
#include "gpu/kernel.h"

namespace velumbra {

namespace grain {

// s.min + (s.value - s.min) / (s.max - s.min): maps [min, max] onto [min, min + 1].
float normalized(const State::Segment& s);
// The response of the strength controls: (x * 0.68 + x * x * 0.12) + 0.2.
float response(float x);

}  // namespace grain

class FilmGrainKernel : public Kernel {
 public:
  FilmGrainKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                  const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                  const std::string& library_path);
  ~FilmGrainKernel() override;

  // Takes the state and hands the generator its options; the canvas stays as constructed.
  void update_state(const State& state);

  // One run: soften source -> destination, make and fill the grain texture, lay the grain onto
  // the destination in place, drop the grain texture. Does nothing without both textures.
  // A canvas of no size (or not finite) leaves the softened frame without grain.
  void process() override;
  using Kernel::process;
  void setup(CommandEncoder& encoder) override;

  // max(canvas width / destination width, canvas height / destination height); 0 without a
  // destination.
  float get_grain_scale_factor() const;
  // The softening radius in frame texels; 0 whenever the product is negative or not finite.
  float get_resolution_radius() const;
  // The destination's description scaled by the grain scale factor (truncated); width and height
  // 0 without both textures or without a usable canvas. Throws texture::memory_exception for a
  // canvas too large to allocate.
  TextureDesc make_grain_desc();
  // Empty whenever make_grain_desc() has no size.
  std::shared_ptr<TextureHolder> make_grain_texture();

  const State& get_state() const { return state_; }
  const std::shared_ptr<FilmGrainGenerator>& get_generator() const { return generator_; }

 private:
  // The softening as a separable stencil of at most 7 taps per axis, where its radius is small
  // enough (the default at HD and UHD); none for wider radii.
  struct Stencil {
    std::array<float, 4> taps;  // the centre's, then 1, 2 and 3 texels out
    // The texels it reads to either side: 1 or 3.
    int reach() const { return taps[2] == 0.0f && taps[3] == 0.0f ? 1 : 3; }
    bool is_identity() const { return taps == std::array<float, 4>{1.0f, 0.0f, 0.0f, 0.0f}; }
  };
  std::optional<Stencil> stencil(float radius) const;
  void soften(float radius);
  void resample();
  // The bank this frame takes its grain from; none when the grain texture is small enough to make
  // afresh or the frame too small for a tile.
  std::optional<grain::BankShape> bank_shape(const TextureDesc& grain_desc) const;
  // Lays grain from the bank onto the frame, placed anew for this frame: onto the softened
  // destination, or with a softening stencil onto the source softened in the same pass.
  void compose(const grain::BankShape& shape, const std::optional<Stencil>& softening);

  State state_;
  float canvas_width_;
  float canvas_height_;
  std::shared_ptr<TextureHolder> grain_;
  std::shared_ptr<FilmGrainGenerator> generator_;
  std::unique_ptr<Function> composer_;
  std::unique_ptr<Function> softening_composer_;       // made on first use
  std::unique_ptr<Function> wide_softening_composer_;  // made on first use
};

}  // namespace velumbra
