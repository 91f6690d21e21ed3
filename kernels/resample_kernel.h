#pragma once
// Copies the source into a destination of any size through one of three resampling filters;
// coordinates are centre-aligned and normalised, edges clamp.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gpu/kernel.h"

namespace velumbra {

class ResampleKernel : public Kernel {
 public:
  enum Mode : int32_t {
    bilinear = 0,     // "kernel_bilinear"
    bicubic = 1,      // "kernel_bicubic" (Catmull-Rom)
    box_average = 2,  // "kernel_box_average": area-weighted mean of the footprint
  };
  // The compute function of each mode, indexed by the mode's value.
  static const std::array<std::string, 3> function_names;
  // The function of `mode`; std::invalid_argument for a value outside the enumeration.
  static const std::string& function_name(Mode mode);

  ResampleKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                 const std::shared_ptr<TextureHolder>& destination, Mode mode, bool wait_until_completed,
                 const std::string& library_path);
  ResampleKernel(CommandQueue command_queue, Mode mode, bool wait_until_completed, const std::string& library_path);

  // The description of a working copy of `source` no taller than `max_height` lines: scale =
  // min(max_height / height, 1) in float (a NaN bound keeps the full size), each side
  // floor(scale x side) but at least 1, every other field (label included) the source's. A frame
  // at or below the bound keeps its size; a bound of 0 or below gives 1 x 1, never an empty
  // texture (which the host would be told is a memory shortage).
  static TextureDesc reduced_desc(const TextureDesc& source, float max_height);

  // Throws std::runtime_error when the source or the destination is missing.
  void process() override;
  using Kernel::process;
};

}  // namespace velumbra
