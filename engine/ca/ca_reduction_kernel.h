#pragma once
// The chromatic-aberration reduction: removes colour fringes along edges. On a copy of the frame
// reduced to at most Input.ca_reduction.basic_size lines it finds edges, keeps those that carry a
// fringe (scaled by the amount) as a mask, widens the mask by one texel and averages chroma
// towards neutral; the last dispatch gives each masked texel of the full frame its own luminance
// with the averaged chroma. Where the mask is 0 the frame is untouched.

#include <memory>
#include <string>

#include "engine/look/reduced_state_kernel.h"
#include "kernels/channels.h"

namespace velumbra {

class CAReductionKernel : public ReducedStateKernel {
 public:
  // The value transform of the chroma-detail blur: a log compression strong enough that
  // highlights far above 1 do not smear their colour over the edge.
  static const ChannelsDesc::Transform blur_transform;

  CAReductionKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                    const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                    const std::string& library_path);
  ~CAReductionKernel() override;

  // The reduced, edge and blurred textures, kept while their size fits; the reduced one becomes
  // the resampling pass's destination.
  void alloc_textures();
  void free_textures();

  // Reduce, blur, edges, correction mask, dilate, saturation average, correct. Throws
  // std::runtime_error without a source or a destination; texture::memory_exception passes up.
  void process() override;
  using Kernel::process;

  // The Gaussian radius (details), the mask kernel's detail share and the saturation-average size
  // for the current state, within the reduced texture of `desc`.
  float get_blur_radius() const;
  float get_overlay_details() const;
  size_t get_saturation_size(const TextureDesc& desc) const;

 protected:
  float get_basic_size() const override { return state().input.ca_reduction.basic_size; }

 private:
  std::shared_ptr<TextureHolder> reduced_;
  std::shared_ptr<TextureHolder> blurred_;
  std::shared_ptr<TextureHolder> edges_;
  std::shared_ptr<Kernel> overlay_kernel_;
  std::shared_ptr<Kernel> reduction_kernel_;
};

}  // namespace velumbra
