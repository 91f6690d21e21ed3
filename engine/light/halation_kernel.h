#pragma once
// Halation: the red-orange glow that light scattered back from the film base leaves around
// highlights. At a working size of at most Halation.basic_size lines it builds a highlight mask
// and the emitted light of the frame, blurs both widest in red, by the hue share of that radius
// in green and not at all in blue, and one full-size dispatch adds the halo to the frame.

#include <memory>
#include <string>

#include "engine/look/reduced_state_kernel.h"
#include "kernels/blend_kernel.h"
#include "kernels/channels.h"

namespace velumbra {

class HalationKernel : public ReducedStateKernel {
 public:
  // The value transforms of the mask and halo blurs: log compressions (stronger in red) that keep
  // a very bright light's halo from swamping the frame.
  static const ChannelsDesc::Transform first_blur_transform;
  static const ChannelsDesc::Transform second_blur_transform;

  HalationKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                 const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                 const std::string& library_path);
  ~HalationKernel() override;

  // Throws std::runtime_error without a source or a destination; texture::memory_exception
  // passes up.
  void process() override;
  using Kernel::process;

  // The red and green radii of the mask blur and the first halo blur, for the current state and
  // working texture (ratio 1 before any run).
  void get_relations(float& red, float& green) const;
  // The highlight mask's widening, within the working texture of `desc`.
  size_t get_dilate_size(const TextureDesc& desc) const;

  // The layer, mask and work textures, kept while their size fits; the layer becomes the
  // resampling pass's destination. Without a source all three are released. A frame worked at its
  // own size without smoothness is its own layer: only the reads of the layer remain (nothing
  // writes it then), so the copy into it is skipped.
  void alloc_textures();
  void free_textures();

 protected:
  float get_basic_size() const override { return state().halation.basic_size; }

 private:
  bool layer_is_frame() const;

  std::shared_ptr<TextureHolder> layer_texture_;
  std::shared_ptr<TextureHolder> mask_texture_;
  std::shared_ptr<TextureHolder> work_texture_;
  std::shared_ptr<Kernel> layer_kernel_;
  std::shared_ptr<Kernel> mask_kernel_;
  std::shared_ptr<Kernel> contrast_kernel_;
  std::shared_ptr<BlendKernel> blend_kernel_;
};

}  // namespace velumbra
