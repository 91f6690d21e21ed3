#pragma once
// GPU buffers (weight tables, channel planes): the holder that owns or wraps one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/error.h"
#include "gpu/command_queue.h"

namespace velumbra {

class MemoryHolder : public std::enable_shared_from_this<MemoryHolder> {
 public:
  // A new buffer of `length` bytes, filled from `data` when it is not null. Throws
  // std::runtime_error "Device memory could not be allocated with size: <length>" (also for 0).
  static std::shared_ptr<MemoryHolder> Make(CommandQueue command_queue, const void* data, size_t length);
  static std::shared_ptr<MemoryHolder> Make(CommandQueue command_queue, size_t length);
  static std::shared_ptr<MemoryHolder> Make(CommandQueue command_queue, std::vector<uint8_t> data);
  // Wraps a buffer made elsewhere (a `cl_mem`) without owning it: the holder keeps its own
  // reference while it lives and leaves the owner's alone. A null handle throws
  // std::runtime_error "Device memory could not bind with device handler object".
  static std::shared_ptr<MemoryHolder> Make(CommandQueue command_queue, void* device_buffer);
  static std::shared_ptr<MemoryHolder> Make(CommandQueue command_queue, const void* device_buffer);

  virtual size_t get_length() const = 0;
  virtual const void* get_memory() const = 0;
  virtual void* get_memory() = 0;
  // A pointer to the stored handle (what clSetKernelArg takes), or null when there is no buffer.
  virtual const void* const* get_pointer() const = 0;
  virtual void* const* get_pointer() = 0;
  // Blocking read of the whole buffer. Error 503 when `length` is smaller than the buffer.
  virtual Error get_contents(std::vector<uint8_t>& buffer) const = 0;
  virtual Error get_contents(void* buffer, size_t length) const = 0;
  virtual ~MemoryHolder() = default;
};

struct MemoryDesc {
  enum Kind : uint32_t { make_new = 0, wrap_existing = 1 };
  size_t length = 0;
  uint32_t kind = make_new;

  // Kind 0: a new buffer of `length` bytes from `data`; other kinds: wraps `data` as a `cl_mem`.
  std::shared_ptr<MemoryHolder> make(CommandQueue command_queue, const void* data) const;
};

}  // namespace velumbra
