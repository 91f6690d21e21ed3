/*
 * Turns OpenCL C calls into Error and Expected results and gives each handle one owner. create()
 * picks a device and opens a context and one queue on it; the buffer functions all need that pair.
 * Fills, writes and reads share the queue, which runs commands in order, so a fill that is still
 * pending takes effect before a later write or read of the same buffer.
 */
#include "tools/host/opencl.h"

#include <CL/cl_ext.h>

#include <vector>

namespace velumbra::host {

// A status without its own case keeps its number, so -54 becomes "OpenCL status -54".
std::string cl_status_name(cl_int status) {
  switch (status) {
    case CL_DEVICE_NOT_FOUND: return "CL_DEVICE_NOT_FOUND (-1)";
    case CL_DEVICE_NOT_AVAILABLE: return "CL_DEVICE_NOT_AVAILABLE (-2)";
    case CL_MEM_OBJECT_ALLOCATION_FAILURE: return "CL_MEM_OBJECT_ALLOCATION_FAILURE (-4)";
    case CL_OUT_OF_RESOURCES: return "CL_OUT_OF_RESOURCES (-5)";
    case CL_OUT_OF_HOST_MEMORY: return "CL_OUT_OF_HOST_MEMORY (-6)";
    case CL_BUILD_PROGRAM_FAILURE: return "CL_BUILD_PROGRAM_FAILURE (-11)";
    case CL_INVALID_VALUE: return "CL_INVALID_VALUE (-30)";
    case CL_INVALID_CONTEXT: return "CL_INVALID_CONTEXT (-34)";
    case CL_INVALID_COMMAND_QUEUE: return "CL_INVALID_COMMAND_QUEUE (-36)";
    case CL_INVALID_MEM_OBJECT: return "CL_INVALID_MEM_OBJECT (-38)";
    case CL_INVALID_BUFFER_SIZE: return "CL_INVALID_BUFFER_SIZE (-61)";
    case CL_PLATFORM_NOT_FOUND_KHR: return "CL_PLATFORM_NOT_FOUND_KHR (-1001)";
    default: return "OpenCL status " + std::to_string(status);
  }
}

// Frees the buffer held so far, then takes the other's handle and leaves null there, so one object
// releases it. Without the self test, a self-move would release the handle and then keep it.
ClBuffer& ClBuffer::operator=(ClBuffer&& other) noexcept {
  if (this != &other) {
    if (memory_) clReleaseMemObject(memory_);
    memory_ = std::exchange(other.memory_, nullptr);
  }
  return *this;
}

ClBuffer::~ClBuffer() {
  if (memory_) clReleaseMemObject(memory_);
}

namespace {

Error cl_error(const std::string& what, cl_int status) {
  return Error(CommonError::exception, "OpenCL: " + what + " failed with " + cl_status_name(status));
}

}  // namespace

Expected<std::unique_ptr<OpenClContext>> OpenClContext::create() {
  cl_uint platform_count = 0;
  // This first call asks only for the count, which sizes the vector for the second. An
  // installation without platforms may show up as a zero count or as an error status, and both end
  // here.
  cl_int status = clGetPlatformIDs(0, nullptr, &platform_count);
  if (status != CL_SUCCESS || platform_count == 0)
    return std::unexpected(status == CL_SUCCESS ? Error(CommonError::exception, "OpenCL: no platform installed")
                                                : cl_error("listing the platforms", status));
  std::vector<cl_platform_id> platforms(platform_count);
  clGetPlatformIDs(platform_count, platforms.data(), nullptr);

  // A GPU when any platform has one, else the first device of any type (PoCL's CPU device).
  cl_device_id chosen = nullptr;
  // The device type is the outer loop, so a GPU on the second platform wins over a CPU on the
  // first.
  for (cl_device_type type : {cl_device_type(CL_DEVICE_TYPE_GPU), cl_device_type(CL_DEVICE_TYPE_ALL)}) {
    for (cl_platform_id platform : platforms) {
      cl_device_id device = nullptr;
      cl_uint count = 0;
      // A platform without a device of this type answers with an error status, which only moves
      // the search on to the next platform.
      if (clGetDeviceIDs(platform, type, 1, &device, &count) == CL_SUCCESS && count > 0) {
        chosen = device;
        break;
      }
    }
    if (chosen) break;
  }
  if (!chosen) return std::unexpected(Error(CommonError::exception, "OpenCL: no device found on any platform"));

  // The constructor is private, so make_unique can't be used. From here on an early return
  // destroys the object, which releases whatever was already created.
  std::unique_ptr<OpenClContext> context(new OpenClContext());
  context->device_ = chosen;
  // Zeroed and one byte longer than the size passed on, so the name is terminated whatever the
  // call writes.
  char name[256] = {};
  clGetDeviceInfo(chosen, CL_DEVICE_NAME, sizeof(name) - 1, name, nullptr);
  context->device_name_ = name;
  context->context_ = clCreateContext(nullptr, 1, &chosen, nullptr, nullptr, &status);
  if (status != CL_SUCCESS) return std::unexpected(cl_error("creating a context on " + context->device_name_, status));
  // Properties of 0 give an in-order queue. make_buffer relies on that order, as it returns
  // without waiting for its fill.
  context->queue_ = clCreateCommandQueue(context->context_, chosen, 0, &status);
  if (status != CL_SUCCESS) return std::unexpected(cl_error("creating a queue on " + context->device_name_, status));
  return context;
}

// Also runs after a partly failed create(), hence the null tests. Commands are finished first,
// then the queue goes before the context it belongs to.
OpenClContext::~OpenClContext() {
  if (queue_) {
    clFinish(queue_);
    clReleaseCommandQueue(queue_);
  }
  if (context_) clReleaseContext(context_);
}

Expected<ClBuffer> OpenClContext::make_buffer(size_t bytes, const void* data) {
  cl_int status = CL_SUCCESS;
  // With CL_MEM_COPY_HOST_PTR the contents are copied during creation, so the caller may free
  // `data` afterwards. The const_cast only satisfies the C signature.
  const cl_mem_flags flags = CL_MEM_READ_WRITE | (data ? CL_MEM_COPY_HOST_PTR : 0);
  ClBuffer buffer(clCreateBuffer(context_, flags, bytes, const_cast<void*>(data), &status));
  if (status != CL_SUCCESS)
    return std::unexpected(cl_error("creating a buffer of " + std::to_string(bytes) + " bytes", status));
  if (!data) {
    if (Error error = fill(buffer, 0.0f, bytes)) return std::unexpected(error);
  }
  return buffer;
}

Error OpenClContext::read(const ClBuffer& buffer, void* data, size_t bytes) {
  // Waiting separately lets a failure of earlier work be told apart from a failure of the copy.
  cl_int status = clFinish(queue_);
  if (status != CL_SUCCESS) return cl_error("waiting for the queue", status);
  status = clEnqueueReadBuffer(queue_, buffer.get(), CL_TRUE, 0, bytes, data, 0, nullptr, nullptr);
  if (status != CL_SUCCESS) return cl_error("reading a buffer of " + std::to_string(bytes) + " bytes", status);
  return {};
}

Error OpenClContext::fill(const ClBuffer& buffer, float value, size_t bytes) {
  // The call copies the pattern before it returns, so the address of a local value will do
  // although the fill runs later. `bytes` must be a multiple of the 4-byte float.
  const cl_int status = clEnqueueFillBuffer(queue_, buffer.get(), &value, sizeof value, 0, bytes, 0, nullptr, nullptr);
  if (status != CL_SUCCESS) return cl_error("filling a buffer of " + std::to_string(bytes) + " bytes", status);
  return {};
}

Error OpenClContext::write(const ClBuffer& buffer, const void* data, size_t bytes) {
  // CL_TRUE blocks until `data` has been read, so the caller may reuse it at once.
  const cl_int status = clEnqueueWriteBuffer(queue_, buffer.get(), CL_TRUE, 0, bytes, data, 0, nullptr, nullptr);
  if (status != CL_SUCCESS) return cl_error("writing a buffer of " + std::to_string(bytes) + " bytes", status);
  return {};
}

}  // namespace velumbra::host
