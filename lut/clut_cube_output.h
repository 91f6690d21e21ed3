#pragma once
// Options of the 3D LUTs that the external LUT generator exports. The system only carries the
// chosen value (in the effect state and its preset document); the generator writes the LUT.

#include <cstdint>

namespace velumbra {

struct CLutCubeOutput {
  struct Options {
    enum Resolution : int32_t {
      small = 0,   // 17 × 17 × 17
      normal = 1,  // 33 × 33 × 33
    };
  };
};

}  // namespace velumbra
