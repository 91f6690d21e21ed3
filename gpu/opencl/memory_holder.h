#pragma once
// A buffer on the OpenCL back end, made here (owned) or wrapped (a `cl_mem` made elsewhere).

#include "gpu/memory.h"
#include "gpu/opencl/cl.h"
#include "gpu/opencl/context.h"

namespace velumbra::opencl {

class MemoryHolder final : public velumbra::MemoryHolder, public Context {
 public:
  // A new buffer; throws std::runtime_error for a length of 0 or a failed allocation.
  MemoryHolder(CommandQueue command_queue, const void* data, size_t length);
  // Wraps `buffer`: takes a reference of its own, so the buffer outlives neither holder nor owner
  // unexpectedly, and never releases the owner's reference.
  MemoryHolder(CommandQueue command_queue, cl_mem buffer);
  // The holder owns one reference to its buffer: a copy would release it twice.
  MemoryHolder(const MemoryHolder&) = delete;
  MemoryHolder& operator=(const MemoryHolder&) = delete;

  size_t get_length() const override { return length_; }
  const void* get_memory() const override { return memory_; }
  void* get_memory() override { return memory_; }
  const void* const* get_pointer() const override {
    return memory_ ? reinterpret_cast<const void* const*>(&memory_) : nullptr;
  }
  void* const* get_pointer() override { return memory_ ? reinterpret_cast<void* const*>(&memory_) : nullptr; }
  Error get_contents(std::vector<uint8_t>& buffer) const override;
  Error get_contents(void* buffer, size_t length) const override;
  ~MemoryHolder() override;

  bool is_owned() const { return owned_; }

 private:
  cl_mem memory_ = nullptr;
  size_t length_ = 0;
  bool owned_ = true;
};

}  // namespace velumbra::opencl
