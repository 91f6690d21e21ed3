#include "gpu/opencl/texture_pool.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace velumbra::opencl {

TexturePool::TexturePool(size_t max_count, size_t max_bytes) : max_count_(max_count), max_bytes_(max_bytes) {}

TexturePool& TexturePool::process() {
  // A shipped 4K frame releases about six textures (source, destination, grain, softening
  // intermediates) of up to 280 MB: room for one such frame, no more.
  // Never destroyed: textures held by other process-wide caches are released after every static
  // is gone, and must still find their pool then.
  static TexturePool* const pool = new TexturePool(8, size_t{1536} << 20);
  return *pool;
}

MemHandle TexturePool::take(cl_context context, const TextureDesc& desc) {
  Entry found{};
  {
    std::lock_guard lock(mutex_);
    // Newest first: the buffer released last is the one most likely still in the caches.
    auto it = std::find_if(entries_.rbegin(), entries_.rend(),
                           [&](const Entry& e) { return e.context == context && e.desc == desc; });
    if (it == entries_.rend()) return {};
    found = std::move(*it);
    entries_.erase(std::next(it).base());
    bytes_ -= found.bytes;
  }
  // Outside the lock: the wait is for work on another queue, and holds no one else up.
  if (cl_event event = found.released.get()) {
    if (clWaitForEvents(1, &event) != CL_SUCCESS) return {};
  }
  return std::move(found.memory);
}

void TexturePool::give(cl_context context, const TextureDesc& desc, size_t bytes, MemHandle memory,
                       EventHandle released) {
  if (!memory || bytes > max_bytes_ || max_count_ == 0) return;
  // Buffers are released outside the lock, so the device's free never holds up another thread.
  std::vector<Entry> dropped;
  std::lock_guard lock(mutex_);
  entries_.push_back(Entry{context, desc, bytes, std::move(memory), std::move(released)});
  bytes_ += bytes;
  while (entries_.size() > max_count_ || bytes_ > max_bytes_) {
    bytes_ -= entries_.front().bytes;
    dropped.push_back(std::move(entries_.front()));
    entries_.pop_front();
  }
  // `dropped` is destroyed after the lock is released (declared before it).
}

void TexturePool::clear(cl_context context) {
  std::vector<Entry> dropped;
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (context && it->context != context) {
      ++it;
      continue;
    }
    bytes_ -= it->bytes;
    dropped.push_back(std::move(*it));
    it = entries_.erase(it);
  }
}

size_t TexturePool::count() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

size_t TexturePool::bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

}  // namespace velumbra::opencl
