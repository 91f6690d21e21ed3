#include "engine/blur/fast_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/blur/fast_blur_weights.h"
#include "kernels/resample_kernel.h"
#include "kernels/weights.h"

namespace velumbra {

FastBlur::FastBlur(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                   const std::shared_ptr<TextureHolder>& destination, float radius, bool wait_until_completed,
                   const std::string& library_path)
    : Kernel(command_queue, "kernel_convolve2_line", source, destination, wait_until_completed, library_path) {
  set_radius(radius);
}

namespace {

// The Gaussian's radius per pass: the two passes together blur by the whole radius.
float pass_radius(float radius) { return radius / 1.4142135f; }

}  // namespace

std::optional<std::array<float, 4>> FastBlur::stencil(float radius) {
  // Two pairs per side serve pass radii up to two texels; a wider one is no stencil, and its
  // kernel (as large as a preset's radius makes it) is never made here.
  const float f = pass_radius(math::sanitize_radius(radius));
  if (f > 2.0f) return std::nullopt;
  std::vector<float> weights, offsets;
  float sigma = 0.0f;
  int count = 0;
  GenerateGaussShaderKernelWeightsAndOffsets(f, weights, offsets, sigma, count, false, false);
  // Pair i's bilinear fetch at offset o in [2i, 2i + 1], weight w, on each side: (1 - (o - 2i)) w
  // of the texel 2i out and (o - 2i) w of the one beyond; pair 0's near share falls on the centre
  // from both sides.
  std::array<float, 4> taps{0.0f, 0.0f, 0.0f, 0.0f};
  for (size_t i = 0; i < weights.size() && i < 2; ++i) {
    const float beyond = weights[i] * (offsets[i] - 2.0f * static_cast<float>(i));
    taps[2 * i] += (i == 0 ? 2.0f : 1.0f) * (weights[i] - beyond);
    taps[2 * i + 1] = beyond;
  }
  return taps;
}

void FastBlur::set_radius(float radius) {
  radius = math::sanitize_radius(radius);
  radius_.fill(radius);
  float f = pass_radius(radius);
  factor_ = 1.0f;
  while (f > static_cast<float>(tap_limit)) {
    factor_ *= 2.0f;
    f *= 0.5f;
  }
  std::vector<float> weights, offsets;
  float sigma = 0.0f;
  GenerateGaussShaderKernelWeightsAndOffsets(f, weights, offsets, sigma, count_, false, false);
  weights_ = MemoryHolder::Make(get_command_queue(), weights.data(), weights.size() * sizeof(float));
  offsets_ = MemoryHolder::Make(get_command_queue(), offsets.data(), offsets.size() * sizeof(float));
}

void FastBlur::run_pass(const std::shared_ptr<TextureHolder>& input, const std::shared_ptr<TextureHolder>& output,
                        const math::float2& direction) {
  execute([&](CommandEncoder& encoder) {
    encoder.set(input, 0);
    encoder.set(output, 1);
    encoder.set(weights_, 2);
    encoder.set(offsets_, 3);
    encoder.set(count_, 4);
    encoder.set(direction, 5);
    return CommandEncoder::Size{output->get_width(), output->get_height(), output->get_depth()};
  });
}

void FastBlur::process() {
  const auto& source = get_source();
  const auto& destination = get_destination();
  if (!source || !destination) return;
  const CommandQueue queue = get_command_queue();
  const bool wait = get_wait_completed();
  if (radius_[0] == 0.0f) {
    PassKernel(queue, source, destination, wait, get_library_path()).process();
    return;
  }

  // The working size; never below one texel, however far a small destination is reduced.
  TextureDesc reduced = destination->get_desc();
  reduced.width = std::max<size_t>(1, static_cast<size_t>(static_cast<float>(reduced.width) / factor_));
  reduced.height = std::max<size_t>(1, static_cast<size_t>(static_cast<float>(reduced.height) / factor_));
  const auto intermediate = reduced.make(queue);

  std::shared_ptr<TextureHolder> input = source, output = destination;
  if (factor_ > 1.0f) {
    // Both copies read by centre-aligned normalised coordinates. A halving is bilinear, which at
    // exactly half size is the mean of each 2 x 2 block (a nearest copy would shift the image by
    // half a source texel); deeper reductions are Catmull-Rom.
    const auto copy = reduced.make(queue);
    const auto mode = factor_ == 2.0f ? ResampleKernel::bilinear : ResampleKernel::bicubic;
    ResampleKernel(queue, source, copy, mode, wait, get_library_path()).process();
    input = output = copy;
  }
  run_pass(input, intermediate, math::float2{1.0f, 0.0f});
  run_pass(intermediate, output, math::float2{0.0f, 1.0f});
  if (factor_ > 1.0f) ResampleKernel(queue, output, destination, ResampleKernel::bicubic, wait, get_library_path()).process();
}

}  // namespace velumbra
