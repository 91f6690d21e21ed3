#pragma once
// A chroma average that keeps each texel's luminance and lets neutral texels outweigh coloured
// ones ("kernel_saturation_average", two passes of the morphology scheme): what the
// chromatic-aberration reduction takes the colour of fringed edges from.

#include <cstddef>
#include <memory>
#include <string>

#include "kernels/morph_kernel.h"

namespace velumbra {

class SaturationAverage : public MorphKernel {
 public:
  SaturationAverage(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                    const std::shared_ptr<TextureHolder>& destination, size_t size, size_t iterations,
                    bool wait_until_completed, const std::string& library_path)
      : MorphKernel(command_queue, "kernel_saturation_average", source, destination, size, iterations,
                    wait_until_completed, library_path) {}
  SaturationAverage(CommandQueue command_queue, size_t size, size_t iterations, bool wait_until_completed,
                    const std::string& library_path)
      : SaturationAverage(command_queue, nullptr, nullptr, size, iterations, wait_until_completed, library_path) {}
  ~SaturationAverage() override = default;
};

}  // namespace velumbra
