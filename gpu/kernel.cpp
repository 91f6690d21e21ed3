/*
 * Turns a pair of textures into one dispatch: process() passes encode() to Function::execute, and
 * encode() binds the textures, lets setup() add its arguments and returns the grid. Textures set
 * on the kernel stay for later dispatches.
 */
#include "gpu/kernel.h"

#include <stdexcept>

namespace velumbra {

Kernel::Kernel(CommandQueue command_queue, const std::string& kernel_name,
               const std::shared_ptr<TextureHolder>& source, const std::shared_ptr<TextureHolder>& destination,
               bool wait_until_completed, const std::string& library_path)
    : Function(command_queue, kernel_name, wait_until_completed, library_path),
      source_(source),
      destination_(destination) {}

// Reads the members, not the virtual getters, so overriding a getter does not change what is
// bound. An overridden setter has to call the base one for its texture to arrive here.
CommandEncoder::Size Kernel::encode(CommandEncoder& encoder) {
  if (source_) {
    encoder.set(source_, 0);
    if (destination_) encoder.set(destination_, 1);
  } else if (destination_) {
    encoder.set(destination_, 0);
  }
  setup(encoder);
  // A 1920x1080 source with a 960x540 destination gives a 960x540 grid, one work item per texel
  // written.
  if (const auto& grid = destination_ ? destination_ : source_) {
    return {grid->get_width(), grid->get_height(), grid->get_depth()};
  }
  return get_encoder_size();
}

void Kernel::process() {
  execute([this](CommandEncoder& encoder) { return encode(encoder); });
}

void Kernel::process(const std::shared_ptr<TextureHolder>& source, const std::shared_ptr<TextureHolder>& destination) {
  set_source(source);
  set_destination(destination);
  process();
}

void Kernel::setup(CommandEncoder& encoder) {
  if (setup_callback) setup_callback(encoder);
}

const std::shared_ptr<TextureHolder>& Kernel::get_source() const { return source_; }

const std::shared_ptr<TextureHolder>& Kernel::get_destination() const { return destination_; }

void Kernel::set_source(const std::shared_ptr<TextureHolder>& source) { source_ = source; }

void Kernel::set_destination(const std::shared_ptr<TextureHolder>& destination) { destination_ = destination; }

// Thrown from inside encode(), after setup() has run but before there is a grid to dispatch.
CommandEncoder::Size Kernel::get_encoder_size() const {
  throw std::runtime_error("get_encoder_size must be defined for kernel: " + get_name());
}

PassKernel::PassKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                       const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                       const std::string& library_path)
    : Kernel(command_queue, "kernel_velumbra_pass", source, destination, wait_until_completed, library_path) {}

// Meant for textures given later: process() with neither set ends in the throw of
// get_encoder_size.
PassKernel::PassKernel(CommandQueue command_queue, bool wait_until_completed, const std::string& library_path)
    : PassKernel(command_queue, nullptr, nullptr, wait_until_completed, library_path) {}

}  // namespace velumbra
