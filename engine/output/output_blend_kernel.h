#pragma once
// The output opacity ("kernel_velumbra_output_blend"): mixes the finished look back over the frame
// as it entered the pipeline, out = input x (1 - o) + processed x o with o = Output.opacity
// normalised to 0..1, colour and alpha alike. o = 0 gives the input and o = 1 the processed frame,
// both bit-exact; an input of another size is read centre-aligned (bilinear).
//
// Arguments: the processed frame (0), the destination (1), the input (2), o (3).
//
// The processed frame is the pass's source. At full opacity in place there is nothing to do and
// nothing is dispatched; without an input the processed frame stays as it is.

#include <memory>
#include <string>

#include "engine/look/state_kernel.h"

namespace velumbra {

class OutputBlendKernel : public StateKernel {
 public:
  OutputBlendKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& input,
                    const std::shared_ptr<TextureHolder>& source, const std::shared_ptr<TextureHolder>& destination,
                    bool wait_until_completed, const std::string& library_path);

  void set_input(const std::shared_ptr<TextureHolder>& input) { input_ = input; }
  const std::shared_ptr<TextureHolder>& input() const { return input_; }

  void process() override;
  using Kernel::process;
  void setup(CommandEncoder& encoder) override;

 private:
  // Output.opacity on 0..1.
  float opacity() const;

  std::shared_ptr<TextureHolder> input_;
};

}  // namespace velumbra
