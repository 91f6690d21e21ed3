#include "lut/stream_space_cache.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/string_hash.h"
#include "gpu/texture.h"

namespace velumbra {

namespace {

// A float as an unsigned 64-bit integer, truncated toward zero; the values a bare cast leaves
// undefined have a fixed result: 0 below zero and for NaN, the maximum from 2^64 up.
uint64_t unsigned_of(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 0x1p64f) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(value);
}

const _VLBR_StreamSpace_::LutParams& block_for(const _VLBR_StreamSpace_& space, VLBR_TransformDirection direction) {
  if (direction == VLBR_TransformDirectionInverse && space.inverse_lut.enabled) return space.inverse_lut;
  if (direction == VLBR_TransformDirectionForward && space.forward_lut.enabled) return space.forward_lut;
  return stream_space_transform_lut_identity().forward_lut;
}

}  // namespace

uint64_t stream_space_cache::get_hash(CommandQueue command_queue, const _VLBR_StreamSpace_& space,
                                      VLBR_TransformDirection direction) {
  const uint64_t type = static_cast<uint64_t>(static_cast<int64_t>(space.type));
  const uint64_t floats =
      unsigned_of(space.curve_parameters.values[0] * 100.0f) + type + unsigned_of(space.gamma.values[0] * 100.0f);
  return reinterpret_cast<uintptr_t>(command_queue) + static_cast<uint64_t>(direction) * 100u + string_hash(space.id) +
         uint64_t{space.space_flag} * 1'000'000u + uint64_t{space.curve_parameters.enabled} * 100'000'000u +
         uint64_t{space.gamma.enabled} * 1'000'000'000u + floats * 10'000u;
}

std::shared_ptr<CLutCubeInput> stream_space_cache::get_lut(CommandQueue command_queue, const _VLBR_StreamSpace_& space,
                                                           VLBR_TransformDirection direction) {
  const _VLBR_StreamSpace_::LutParams& block = block_for(space, direction);
  std::lock_guard lock(mutex_);
  const uint64_t key = get_hash(command_queue, space, direction);
  if (auto found = luts_.find(key); found != luts_.end()) return found->second;

  const auto what = [&](const char* problem) {
    return message_string("stream space \"%s\", direction %d: %s", space.id.c_str(), int(direction), problem);
  };
  if (!block.data) throw std::invalid_argument(what("its LUT block is enabled without data"));
  auto lut = std::make_shared<CLutCubeInput>(command_queue);
  // Four floats per grid point, whatever `channels` says; the program data is only read.
  if (Error error = lut->load_from_data(const_cast<float*>(block.data), block.size)) {
    const std::string message = what(error.message().c_str());
    // The reader turns a texture failure, which is only ever a memory shortage, into Error 400.
    if (error.value() == int(CommonError::exception)) throw texture::memory_exception(message);
    throw std::invalid_argument(message);
  }
  luts_.emplace(key, lut);
  return lut;
}

void stream_space_cache::invalidate() {
  std::lock_guard lock(mutex_);
  luts_.clear();
}

}  // namespace velumbra
