#pragma once
// The process-wide cache of stream-space LUTs: a space's LUT for one direction, uploaded once per
// command queue as a 3D LUT and kept for the process, shared by every stream transform that asks
// with the same queue and key. A space without a LUT for the direction gets the 4 x 4 x 4
// identity grid of the identity LUT part.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "core/singleton.h"
#include "gpu/command_queue.h"
#include "lut/cube_input.h"
#include "lut/stream_space.h"

namespace velumbra {

class stream_space_cache : public Singleton<stream_space_cache> {
 public:
  // The LUT of the space for the direction: the inverse block for direction 1 and the forward
  // block for direction 0 when the space has it, else the identity grid. A miss uploads it while
  // holding the cache's lock, so concurrent frames wait and then share it. A LUT that cannot be
  // made is not cached and throws: texture::memory_exception when the device is out of memory,
  // std::invalid_argument for a block the 3D LUT reader refuses (a size outside 2 to 256, an
  // enabled block without data), naming the space and the direction.
  std::shared_ptr<CLutCubeInput> get_lut(CommandQueue command_queue, const _VLBR_StreamSpace_& space,
                                         VLBR_TransformDirection direction);

  // The key of a queue, space and direction (wrapping 64-bit sums): the queue's address,
  // direction x 100, the string hash of `id`, space_flag x 10^6, the curve block's enabled byte
  // x 10^8, the gamma block's x 10^9, and (u(curve first value x 100) + type + u(gamma first
  // value x 100)) x 10^4, where u truncates toward zero, reads a negative or NaN value as 0 and a
  // value too large for 64 bits as the maximum. The LUT data, the matrices and the other floats
  // take no part, so spaces that agree on these fields share one LUT.
  static uint64_t get_hash(CommandQueue command_queue, const _VLBR_StreamSpace_& space,
                           VLBR_TransformDirection direction);

  // Empties the cache (the LUTs live on while a transform still holds them).
  void invalidate();

 private:
  std::mutex mutex_;
  std::unordered_map<uint64_t, std::shared_ptr<CLutCubeInput>> luts_;
};

}  // namespace velumbra
