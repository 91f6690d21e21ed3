#pragma once
// The whole-texture Gaussian blur of the film-look engine: a horizontal and a vertical pass of
// "kernel_convolve2_line", each reading k bilinear sample pairs per side. Radii above
// 17 x sqrt(2) blur a copy reduced by a power of two and bring the result back to the
// destination's size. Red, green and blue are blurred; alpha passes through.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/math.h"
#include "gpu/kernel.h"
#include "gpu/memory.h"

namespace velumbra {

class FastBlur : public Kernel {
 public:
  // Sample pairs per side above which the working resolution halves instead.
  static constexpr int tap_limit = 17;

  FastBlur(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
           const std::shared_ptr<TextureHolder>& destination, float radius, bool wait_until_completed,
           const std::string& library_path);

  // The blur as one stencil of at most 7 taps per axis, {centre, 1, 2 and 3 texels out}, where it
  // is one: a radius of at most 2 sqrt(2) texels blurs at full size with at most two sample pairs
  // per side. None for wider radii.
  static std::optional<std::array<float, 4>> stencil(float radius);

  // Recomputes the reduction factor and the sample pairs. Negative, NaN and infinite radii blur
  // nothing (radius 0).
  void set_radius(float radius);
  float get_radius() const { return radius_[0]; }
  // A power of two: 1 blurs at the destination's size, 2 at half of it, and so on.
  float get_factor() const { return factor_; }
  int get_count() const { return count_; }
  const std::shared_ptr<MemoryHolder>& get_weights() const { return weights_; }
  const std::shared_ptr<MemoryHolder>& get_offsets() const { return offsets_; }

  // Blurs the source into the destination (radius 0: an exact copy). Without a source or a
  // destination it does nothing. In place is fine: the passes go through their own textures.
  void process() override;
  using Kernel::process;

 private:
  void run_pass(const std::shared_ptr<TextureHolder>& input, const std::shared_ptr<TextureHolder>& output,
                const math::float2& direction);

  math::float4 radius_ = math::float4{0.0f, 0.0f, 0.0f, 0.0f};
  std::shared_ptr<MemoryHolder> weights_;
  std::shared_ptr<MemoryHolder> offsets_;
  int count_ = 0;
  float factor_ = 1.0f;
};

}  // namespace velumbra
