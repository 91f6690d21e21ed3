#pragma once
// The film's grain, made once and placed anew on every frame.
//
// A bank holds a few square tiles of grain already laid onto one frame size's texel footprint:
// the generator's model (its grains, at canvas scale) made directly at the frame's scale, each
// grain's bump averaged over a frame texel's footprint as the resampler averages the grain
// texture, then each tile's mean removed and its variance brought to the bank's. The three colour fields stay separate (mixed per frame), so a Chroma
// change rebuilds nothing. A frame then takes its grain from the bank through a random table:
// every block of the frame gets a place in a tile and one of the eight rotations and mirrors.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gpu/command_queue.h"
#include "gpu/texture.h"

namespace velumbra::grain {

// What a bank depends on.
struct BankShape {
  size_t tile = 0;    // side of a tile in frame texels
  size_t tiles = 0;   // tiles in the bank (the bank texture's depth)
  float footprint_x = 0, footprint_y = 0;  // canvas texels per frame texel
  // The generator's controls as the stage hands them (the kernels clamp them).
  float cluster_size = 0, scale = 0, rotation = 0;

  // Bitwise, so that a control that is not a number still finds its bank.
  bool operator==(const BankShape& other) const;
  // A quarter turn swaps the footprint's axes: only a square footprint allows it.
  bool is_square() const;
};

// Builds a bank: a texture of tile x tile x tiles texels, (x, y, z) = three independent fields
// with zero mean and equal variance per tile and channel. Runs to completion. Throws
// texture::memory_exception when the device lacks the memory, std::runtime_error when the kernel
// library lacks the functions.
std::shared_ptr<TextureHolder> make_bank(CommandQueue command_queue, const BankShape& shape,
                                         const std::string& library_path);

// Where one frame takes its grain: `columns` x `rows` blocks of `block` texels (the first row
// and column start one block before the frame), two words per block: the tile texel offset
// (x | y << 16) and the tile index with the orientation bits (0x100 mirrors x, 0x200 mirrors y,
// 0x400 swaps the axes, only for a square footprint). Offsets keep every texel a block reaches
// inside its tile. The same seed gives the same table.
std::vector<uint32_t> block_table(uint64_t seed, size_t columns, size_t rows, size_t block, const BankShape& shape);

// The process-wide banks, bounded in count (the oldest go first), one per (context, shape).
// A bank is built under the cache's lock, so concurrent renders of one shape build it once.
class BankCache {
 public:
  explicit BankCache(size_t max_count);

  static BankCache& process();

  std::shared_ptr<TextureHolder> get(CommandQueue command_queue, const BankShape& shape,
                                     const std::string& library_path);
  size_t count() const;
  void clear();

 private:
  struct Entry {
    const void* context;  // kept alive by the bank's buffer, so its address is never reused
    BankShape shape;
    std::shared_ptr<TextureHolder> bank;
  };

  const size_t max_count_;
  mutable std::mutex mutex_;
  std::deque<Entry> entries_;  // least recently used first
};

}  // namespace velumbra::grain
