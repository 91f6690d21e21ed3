#pragma once
// Halation and bloom together: each enabled stage runs from the same frame into a full-size
// texture of its own (the halation as the halated frame, the bloom as its glow alone), and one
// dispatch of "kernel_halation_bloom_mixer" adds them up, honouring each stage's mask view.

#include <memory>
#include <string>

#include "engine/look/state_kernel.h"

namespace velumbra {

class HalationBloomMixer : public StateKernel {
 public:
  HalationBloomMixer(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                     const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                     const std::string& library_path);
  ~HalationBloomMixer() override;

  // Keeps the user's two mask-view choices for the mixing dispatch and forces the sub-stages'
  // own: the bloom hands back its glow alone, the halation its normal output.
  void update_state(const State& state) override;
  bool get_bloom_mask_view() const { return bloom_mask_view_; }
  bool get_halation_mask_view() const { return halation_mask_view_; }

  // A full-size texture for each enabled stage; a disabled stage's, never read, is the shared
  // 1 x 1 texture of ones.
  void alloc_textures();
  void free_textures();

  // Throws std::runtime_error without a source or a destination; failures of the sub-stages
  // pass up.
  void process() override;
  using Kernel::process;
  void setup(CommandEncoder& encoder) override;

 private:
  bool bloom_mask_view_ = false;
  bool halation_mask_view_ = false;
  std::shared_ptr<TextureHolder> bloom_texture_;
  std::shared_ptr<TextureHolder> halation_texture_;
};

}  // namespace velumbra
