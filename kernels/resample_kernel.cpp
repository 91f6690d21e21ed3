/*
 * Picks a compute function by resampling mode, sizes reduced working copies and checks that both
 * textures are present before dispatching.
 */
#include "kernels/resample_kernel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velumbra {

// The order must match the values of Mode, which index this array directly.
const std::array<std::string, 3> ResampleKernel::function_names = {"kernel_bilinear", "kernel_bicubic",
                                                                   "kernel_box_average"};

const std::string& ResampleKernel::function_name(Mode mode) {
  // The enum has a signed underlying type, so a cast integer may be negative and both ends need a
  // test. The constructor calls this for its base's argument, so a bad mode throws before the
  // kernel is built.
  if (mode < 0 || mode >= static_cast<int32_t>(function_names.size()))
    throw std::invalid_argument("ResampleKernel: unknown resampling mode " + std::to_string(int(mode)));
  return function_names[mode];
}

ResampleKernel::ResampleKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                               const std::shared_ptr<TextureHolder>& destination, Mode mode,
                               bool wait_until_completed, const std::string& library_path)
    : Kernel(command_queue, function_name(mode), source, destination, wait_until_completed, library_path) {}

ResampleKernel::ResampleKernel(CommandQueue command_queue, Mode mode, bool wait_until_completed,
                               const std::string& library_path)
    : ResampleKernel(command_queue, nullptr, nullptr, mode, wait_until_completed, library_path) {}

// A 3840 x 2160 source with a bound of 1080 gets scale 0.5 and becomes 1920 x 1080.
TextureDesc ResampleKernel::reduced_desc(const TextureDesc& source, float max_height) {
  TextureDesc desc = source;
  if (source.height == 0) return desc;
  // std::fmin returns the other operand when one is NaN, which turns a NaN bound into scale 1.
  const float scale = std::fmin(max_height / static_cast<float>(source.height), 1.0f);
  const auto side = [scale](size_t length) {
    const float scaled = std::floor(scale * static_cast<float>(length));
    // Comparing before the cast keeps negative values away from the unsigned conversion; a width
    // that scales to 0.33 becomes 1.
    return scaled >= 1.0f ? static_cast<size_t>(scaled) : size_t{1};  // also NaN
  };
  desc.width = side(source.width);
  desc.height = side(source.height);
  return desc;
}

void ResampleKernel::process() {
  if (!get_source() || !get_destination())
    throw std::runtime_error("ResampleKernel " + get_name() + ": needs a source and a destination texture");
  Kernel::process();
}

}  // namespace velumbra
