#pragma once
// The gate weave pass "kernel_gate_weave": moves the whole frame by the per-frame offset, rotation
// and scale that the state processor writes into GateWeave (translate_x and translate_y in
// fractions of the frame's width and height, angle in radians about the frame centre, scale
// below 1 zooming in about the centre). It computes nothing from them itself.
//
// The kernel reads neighbours of the source, and in the frame pipeline the source is the
// destination, so it writes an intermediate texture of the destination's description; a copy
// pass then writes that into the destination. Two dispatches per process().

#include <memory>
#include <string>

#include "engine/look/state_kernel.h"

namespace velumbra {

class GateWeaveKernel : public StateKernel {
 public:
  // Makes the intermediate texture when `destination` is set; throws texture::memory_exception
  // when it cannot be allocated.
  GateWeaveKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                  const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                  const std::string& library_path);
  ~GateWeaveKernel() override;

  // The move into the intermediate texture (its size is the grid, nothing without one), then
  // the copy into the destination.
  void process() override;
  using StateKernel::process;

  // Sets the destination and makes a new intermediate texture of its description (also when
  // the description is unchanged), or drops it for an empty destination. Throws
  // texture::memory_exception.
  void set_destination(const std::shared_ptr<TextureHolder>& destination) override;

  const std::shared_ptr<TextureHolder>& intermediate() const { return intermediate_; }

 private:
  void make_intermediate();

  std::shared_ptr<TextureHolder> intermediate_;
};

}  // namespace velumbra
