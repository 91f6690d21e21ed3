/*
 * Runs a separable minimum or maximum filter as pairs of dispatches, across and then down. Each
 * round goes from the current input through a private intermediate texture to the destination,
 * which then becomes the input of the next round. The intermediate is made whenever a destination
 * is given, so its size and format follow that texture. The derived classes differ only in the
 * compute function they name.
 */
#include "kernels/morph_kernel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace velumbra {

MorphKernel::MorphKernel(CommandQueue command_queue, const std::string& name,
                         const std::shared_ptr<TextureHolder>& source,
                         const std::shared_ptr<TextureHolder>& destination, size_t size, size_t iterations,
                         bool wait_until_completed, const std::string& library_path)
    : Kernel(command_queue, name, source, destination, wait_until_completed, library_path),
      size_(size),
      iterations_(iterations) {
  // A virtual call made while the base class is being constructed would not reach the override of
  // set_destination, so the intermediate is made here as well.
  if (destination) intermediate_ = destination->get_desc().make(command_queue);
}

size_t MorphKernel::size_within(float size, const TextureDesc& texture) {
  const auto limit = static_cast<float>(std::max(texture.width, texture.height));
  // Written as a negated comparison so that NaN, which fails it, also ends here.
  if (!(size > 0.0f)) return 0;
  // The bound is applied before the conversion, so even infinity becomes a valid count. Fractions
  // are dropped: 2.9 gives 2, and 1e9 on a 1920 x 1080 texture gives 1920.
  return static_cast<size_t>(std::fmin(size, limit));
}

void MorphKernel::set_destination(const std::shared_ptr<TextureHolder>& destination) {
  Kernel::set_destination(destination);
  if (destination) intermediate_ = destination->get_desc().make(get_command_queue());
}

void MorphKernel::run_pass(const std::shared_ptr<TextureHolder>& input, const std::shared_ptr<TextureHolder>& output,
                           const math::int2& direction) {
  execute([&](CommandEncoder& encoder) {
    encoder.set(input, 0);
    encoder.set(output, 1);
    // The size is bound as an int, so a larger size_t is capped instead of wrapping to a negative
    // radius.
    encoder.set(static_cast<int>(std::min<size_t>(size_, INT_MAX)), 2);
    encoder.set(direction, 3);
    return CommandEncoder::Size{output->get_width(), output->get_height(), output->get_depth()};
  });
}

void MorphKernel::process() {
  // Tested before the textures, so a kernel with no rounds to run may lack them without an error.
  if (iterations_ == 0) return;
  const auto& destination = get_destination();
  if (!get_source() || !destination)
    throw std::runtime_error("MorphKernel " + get_name() + ": needs a source and a destination texture");
  std::shared_ptr<TextureHolder> current = get_source();
  // Rounds add up: size 2 with 3 iterations reaches 6 texels each way. The source is read in the
  // first round only.
  for (size_t i = 0; i < iterations_; ++i) {
    run_pass(current, intermediate_, math::int2{1, 0});
    run_pass(intermediate_, destination, math::int2{0, 1});
    current = destination;
  }
}

DilateKernel::DilateKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                           const std::shared_ptr<TextureHolder>& destination, size_t size, size_t iterations,
                           bool wait_until_completed, const std::string& library_path)
    : MorphKernel(command_queue, "kernel_dilate", source, destination, size, iterations, wait_until_completed,
                  library_path) {}

DilateKernel::DilateKernel(CommandQueue command_queue, size_t size, size_t iterations, bool wait_until_completed,
                           const std::string& library_path)
    : DilateKernel(command_queue, nullptr, nullptr, size, iterations, wait_until_completed, library_path) {}

ErodeKernel::ErodeKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                         const std::shared_ptr<TextureHolder>& destination, size_t size, size_t iterations,
                         bool wait_until_completed, const std::string& library_path)
    : MorphKernel(command_queue, "kernel_erode", source, destination, size, iterations, wait_until_completed,
                  library_path) {}

ErodeKernel::ErodeKernel(CommandQueue command_queue, size_t size, size_t iterations, bool wait_until_completed,
                         const std::string& library_path)
    : ErodeKernel(command_queue, nullptr, nullptr, size, iterations, wait_until_completed, library_path) {}

}  // namespace velumbra
