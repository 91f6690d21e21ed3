#include "gpu/opencl/memory_holder.h"

#include <stdexcept>
#include <string>

#include "core/error.h"

namespace velumbra::opencl {

namespace {
std::runtime_error allocation_error(size_t length) {
  return std::runtime_error("Device memory could not be allocated with size: " + std::to_string(length));
}
}  // namespace

MemoryHolder::MemoryHolder(CommandQueue command_queue, const void* data, size_t length)
    : Context(command_queue), length_(length) {
  if (length == 0) throw allocation_error(0);
  cl_int status = CL_SUCCESS;
  cl_mem_flags flags = CL_MEM_READ_WRITE | (data ? CL_MEM_COPY_HOST_PTR : 0);
  memory_ = clCreateBuffer(get_context(), flags, length, const_cast<void*>(data), &status);
  if (status != CL_SUCCESS || !memory_) throw allocation_error(length);
}

MemoryHolder::MemoryHolder(CommandQueue command_queue, cl_mem buffer) : Context(command_queue), owned_(false) {
  if (!buffer) throw std::runtime_error("Device memory could not bind with device handler object");
  check(clGetMemObjectInfo(buffer, CL_MEM_SIZE, sizeof length_, &length_, nullptr), "clGetMemObjectInfo");
  // The wrapper's own reference keeps the buffer valid while it is in use here; the owner's
  // reference is never touched.
  clRetainMemObject(buffer);
  memory_ = buffer;
}

MemoryHolder::~MemoryHolder() {
  // Owned: the only reference. Wrapped: the reference taken in the constructor.
  if (memory_) clReleaseMemObject(memory_);
}

Error MemoryHolder::get_contents(std::vector<uint8_t>& buffer) const {
  buffer.resize(length_);
  return get_contents(buffer.data(), buffer.size());
}

Error MemoryHolder::get_contents(void* buffer, size_t length) const {
  // Every OpenCL buffer can be read by the host through the queue, so the "memory is private"
  // failure of CPU-mapped designs cannot arise here.
  if (length_ > length) {
    return Error(CommonError::out_of_range, error_string("Device memory length greater then buffer allocated"));
  }
  cl_int status =
      clEnqueueReadBuffer(get_queue(), memory_, CL_TRUE, 0, length_, buffer, 0, nullptr, nullptr);
  if (status != CL_SUCCESS) {
    return Error(CommonError::exception, error_string("Device memory read-back failed: %s", error_name(status)));
  }
  return Error();
}

}  // namespace velumbra::opencl
