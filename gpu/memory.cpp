/*
 * Maps the ways of asking for a buffer onto the two constructors of the OpenCL holder, one that
 * allocates and one that wraps an existing cl_mem.
 */
#include "gpu/memory.h"

#include "gpu/opencl/memory_holder.h"

namespace velumbra {

std::shared_ptr<MemoryHolder> MemoryHolder::Make(CommandQueue command_queue, const void* data, size_t length) {
  return std::make_shared<opencl::MemoryHolder>(command_queue, data, length);
}

std::shared_ptr<MemoryHolder> MemoryHolder::Make(CommandQueue command_queue, size_t length) {
  return Make(command_queue, static_cast<const void*>(nullptr), length);
}

// The size is in bytes, and an empty vector asks for length 0, which throws.
std::shared_ptr<MemoryHolder> MemoryHolder::Make(CommandQueue command_queue, std::vector<uint8_t> data) {
  return Make(command_queue, static_cast<const void*>(data.data()), data.size());
}

std::shared_ptr<MemoryHolder> MemoryHolder::Make(CommandQueue command_queue, void* device_buffer) {
  return std::make_shared<opencl::MemoryHolder>(command_queue, static_cast<cl_mem>(device_buffer));
}

std::shared_ptr<MemoryHolder> MemoryHolder::Make(CommandQueue command_queue, const void* device_buffer) {
  // The cast selects the void* overload; without it this function would call itself forever.
  return Make(command_queue, const_cast<void*>(device_buffer));
}

std::shared_ptr<MemoryHolder> MemoryDesc::make(CommandQueue command_queue, const void* data) const {
  if (kind == make_new) return MemoryHolder::Make(command_queue, data, length);
  // The length plays no part when wrapping.
  return MemoryHolder::Make(command_queue, data);
}

}  // namespace velumbra
