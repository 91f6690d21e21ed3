#pragma once
// Buffers of released textures, kept for the next texture of the same description on the same
// context. A frame makes its textures anew (source, destination, grain, intermediates) and a
// fresh device buffer costs a page fault per page on a CPU device, and an allocation on a GPU:
// at 4K that was most of a frame. Reusing last frame's buffers removes that cost.
//
// Bounded in count and bytes (the oldest go first), so the pool never holds more than a few
// frames' textures. A buffer is only ever handed out after its last holder released it, and only
// once the work queued on it before the release has finished (the release marker), so a texture
// is never shared by two holders nor written while an earlier queue still reads it.

#include <cstddef>
#include <deque>
#include <mutex>

#include "gpu/opencl/cl.h"
#include "gpu/texture.h"

namespace velumbra::opencl {

class TexturePool {
 public:
  TexturePool(size_t max_count, size_t max_bytes);

  // The process-wide pool that texture holders use.
  static TexturePool& process();

  // A released buffer of `desc` on `context`, its header already written, or an empty handle.
  MemHandle take(cl_context context, const TextureDesc& desc);
  // Keeps `memory` (a texture buffer of `bytes` bytes) for reuse once `released` (a marker after
  // the last work on it; may be empty) has completed. A buffer larger than the byte bound is
  // dropped at once.
  void give(cl_context context, const TextureDesc& desc, size_t bytes, MemHandle memory, EventHandle released);
  // Drops every kept buffer of `context` (all contexts when null), so a failed allocation can be
  // retried with the memory they held.
  void clear(cl_context context = nullptr);

  size_t count() const;
  size_t bytes() const;

 private:
  struct Entry {
    cl_context context;  // alive while `memory` is: a buffer holds its context
    TextureDesc desc;
    size_t bytes;
    MemHandle memory;
    EventHandle released;
  };

  const size_t max_count_;
  const size_t max_bytes_;
  mutable std::mutex mutex_;
  std::deque<Entry> entries_;  // oldest first
  size_t bytes_ = 0;
};

}  // namespace velumbra::opencl
