#include "engine/look/gate_weave_kernel.h"

namespace velumbra {

GateWeaveKernel::GateWeaveKernel(CommandQueue command_queue, const State& state,
                                 const std::shared_ptr<TextureHolder>& source,
                                 const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                                 const std::string& library_path)
    : StateKernel(command_queue, "kernel_gate_weave", state, source, destination, wait_until_completed,
                  library_path) {
  make_intermediate();
}

GateWeaveKernel::~GateWeaveKernel() = default;

void GateWeaveKernel::make_intermediate() {
  const std::shared_ptr<TextureHolder>& destination = get_destination();
  // Release the old texture before allocating its replacement, so two frames' worth never
  // coexist.
  intermediate_.reset();
  if (destination) intermediate_ = destination->get_desc().make(get_command_queue());
}

void GateWeaveKernel::set_destination(const std::shared_ptr<TextureHolder>& destination) {
  StateKernel::set_destination(destination);
  make_intermediate();
}

void GateWeaveKernel::process() {
  execute([this](CommandEncoder& encoder) {
    if (get_source()) encoder.set(get_source(), 0);
    if (intermediate_) encoder.set(intermediate_, 1);
    const State::GateWeave& weave = state().gate_weave;
    encoder.set(weave.scale, 2);
    encoder.set(weave.translate_x, 3);
    encoder.set(weave.translate_y, 4);
    encoder.set(weave.angle, 5);
    if (!intermediate_) return CommandEncoder::Size{};
    return CommandEncoder::Size{intermediate_->get_width(), intermediate_->get_height(), intermediate_->get_depth()};
  });
  // The copy comes from the same library as the move, so a pass built on another library never
  // mixes in the installed one.
  PassKernel copy(get_command_queue(), intermediate_, get_destination(), get_wait_completed(), get_library_path());
  copy.process();
}

}  // namespace velumbra
