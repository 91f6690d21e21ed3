#pragma once
// The shape of the film-look stages that work on a reduced copy of the frame (chromatic-aberration
// reduction, halation, bloom): a resampling pass from the frame into the stage's working copy,
// which is the pass's Kernel destination, with the stage's own copy of the State, and the stage's
// output texture kept apart from that destination (get_destination and set_destination work on
// the output, so a filter hands the stage its frame and its output as to any pass).

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/look/state_kernel.h"
#include "kernels/resample_kernel.h"

namespace velumbra {

class ReducedStateKernel : public ResampleKernel, public StateCopy {
 public:
  ReducedStateKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                     const std::shared_ptr<TextureHolder>& destination, Mode mode, bool wait_until_completed,
                     const std::string& library_path);

  const std::shared_ptr<TextureHolder>& get_destination() const override { return output_; }
  void set_destination(const std::shared_ptr<TextureHolder>& destination) override { output_ = destination; }

  // The working description: the source reduced to at most get_basic_size() lines
  // (ResampleKernel::reduced_desc); without a source an empty one (0 x 0).
  TextureDesc make_resample_desc() const;
  // A new texture of the working description, or empty without a source.
  std::shared_ptr<TextureHolder> make_resample_texture() const;

 protected:
  // The stage's working height, from its own record of the state.
  virtual float get_basic_size() const = 0;
  // With a source: keeps each texture whose width and height are the working description's and
  // makes the others anew, in the order given. Without a source: nothing.
  void keep_or_make(std::initializer_list<std::shared_ptr<TextureHolder>*> textures) const;
  // Throws std::runtime_error naming the stage when the frame or the output is missing.
  void require_textures(const char* stage) const;

 private:
  std::shared_ptr<TextureHolder> output_;
};

}  // namespace velumbra
