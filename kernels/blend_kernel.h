#pragma once
// Blends an overlay over the source into the destination ("kernel_blend"):
// result = s + (blend(s, o) - s) x opacity x mask on red, green and blue; alpha is the source's.
// The modes are those of VLBR_BlendKernelMode (kernels/kernels_abi.h). An overlay of the
// destination's size is read at the destination texel itself, so a blend in place is exact.

#include <memory>
#include <string>

#include "gpu/kernel.h"
#include "kernels/kernels_abi.h"
#include "kernels/mask_binding.h"
#include "kernels/resample_kernel.h"

namespace velumbra {

class BlendKernel : public Kernel {
 public:
  using Mode = VLBR_BlendKernelMode;

  BlendKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
              const std::shared_ptr<TextureHolder>& destination, const std::shared_ptr<TextureHolder>& overlay,
              const std::shared_ptr<TextureHolder>& mask, float opacity, Mode mode,
              ResampleKernel::Mode interpolation, bool wait_until_completed, const std::string& library_path);
  BlendKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& overlay,
              const std::shared_ptr<TextureHolder>& mask, float opacity, Mode mode,
              ResampleKernel::Mode interpolation, bool wait_until_completed, const std::string& library_path);
  BlendKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& overlay, float opacity, Mode mode,
              ResampleKernel::Mode interpolation, bool wait_until_completed, const std::string& library_path);
  BlendKernel(CommandQueue command_queue, float opacity, Mode mode, ResampleKernel::Mode interpolation,
              bool wait_until_completed, const std::string& library_path);

  void set_opacity(float opacity) { opacity_ = opacity; }
  void set_mode(Mode mode) { mode_ = mode; }
  void set_interpolation(ResampleKernel::Mode interpolation) { interpolation_ = interpolation; }
  void set_overlay(const std::shared_ptr<TextureHolder>& overlay) { overlay_ = overlay; }
  // An empty mask puts the 1 x 1 texture of ones in its place and clears the mask-present flag.
  void set_mask(const std::shared_ptr<TextureHolder>& mask);

  // Throws std::runtime_error when the source or the destination is missing.
  void process() override;
  using Kernel::process;
  // Binds the overlay (2), the mask-present flag (3), the opacity (4), the mode (5), the
  // interpolation (6) and the mask (7). Without an overlay every argument is still bound (the
  // kernel library runs nothing with an argument unbound): the texture of ones as the overlay, no
  // mask and opacity 0, so the pass copies its source.
  void setup(CommandEncoder& encoder) override;

 private:
  std::shared_ptr<TextureHolder> overlay_;
  MaskBinding mask_;
  float opacity_ = 0.0f;
  Mode mode_ = VLBR_BlendNormal;
  ResampleKernel::Mode interpolation_ = ResampleKernel::bilinear;
};

}  // namespace velumbra
