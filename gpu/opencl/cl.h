#pragma once
// The OpenCL API as the back end uses it: reference-counted handles and error texts.

#include <CL/cl.h>

#include <string>
#include <utility>

namespace velumbra::opencl {

// Owns one reference to an OpenCL object; copies retain, destruction releases.
template <typename T, cl_int (*Retain)(T), cl_int (*Release)(T)>
class Handle {
 public:
  Handle() = default;
  // Takes over a reference the caller already holds (what every clCreate* returns).
  static Handle adopt(T object) {
    Handle handle;
    handle.object_ = object;
    return handle;
  }
  // Adds a reference of its own.
  static Handle retain(T object) {
    if (object) Retain(object);
    return adopt(object);
  }
  Handle(const Handle& other) : object_(other.object_) {
    if (object_) Retain(object_);
  }
  Handle(Handle&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Handle& operator=(Handle other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Handle() {
    if (object_) Release(object_);
  }
  T get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T object_ = nullptr;
};

using ContextHandle = Handle<cl_context, clRetainContext, clReleaseContext>;
using QueueHandle = Handle<cl_command_queue, clRetainCommandQueue, clReleaseCommandQueue>;
using MemHandle = Handle<cl_mem, clRetainMemObject, clReleaseMemObject>;
using ProgramHandle = Handle<cl_program, clRetainProgram, clReleaseProgram>;
using KernelHandle = Handle<cl_kernel, clRetainKernel, clReleaseKernel>;
using EventHandle = Handle<cl_event, clRetainEvent, clReleaseEvent>;

// A text property of an OpenCL object, through a clGet*Info call given as
// query(size, value, size_returned); empty when the query fails.
template <typename Query>
std::string info_string(Query query) {
  size_t size = 0;
  if (query(0, nullptr, &size) != CL_SUCCESS || size == 0) return {};
  std::string text(size, '\0');
  if (query(size, text.data(), nullptr) != CL_SUCCESS) return {};
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

inline std::string device_name(cl_device_id device) {
  return info_string([device](size_t n, void* v, size_t* r) { return clGetDeviceInfo(device, CL_DEVICE_NAME, n, v, r); });
}

inline std::string platform_name(cl_platform_id platform) {
  return info_string(
      [platform](size_t n, void* v, size_t* r) { return clGetPlatformInfo(platform, CL_PLATFORM_NAME, n, v, r); });
}

inline std::string build_log(cl_program program, cl_device_id device) {
  return info_string([=](size_t n, void* v, size_t* r) {
    return clGetProgramBuildInfo(program, device, CL_PROGRAM_BUILD_LOG, n, v, r);
  });
}

// The name of an OpenCL status code, e.g. "CL_OUT_OF_RESOURCES".
const char* error_name(cl_int status);

// True for the codes that mean a device or host memory shortage.
bool is_allocation_failure(cl_int status);

// Throws std::runtime_error "Velumbra error: <what> failed: <error name>" unless status is
// CL_SUCCESS.
void check(cl_int status, const char* what);

inline cl_command_queue to_queue(const void* handle) {
  return static_cast<cl_command_queue>(const_cast<void*>(handle));
}

}  // namespace velumbra::opencl
