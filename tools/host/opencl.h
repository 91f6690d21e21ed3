#pragma once
// The host's OpenCL side: one context and in-order queue on the first OpenCL device (a GPU when there
// is one), and buffers that hold images as packed rows of RGBA floats.

#include <CL/cl.h>

#include <memory>
#include <string>
#include <utility>

#include "core/error.h"

namespace velumbra::host {

class ClBuffer {
 public:
  ClBuffer() = default;
  explicit ClBuffer(cl_mem memory) : memory_(memory) {}
  ClBuffer(ClBuffer&& other) noexcept : memory_(std::exchange(other.memory_, nullptr)) {}
  ClBuffer& operator=(ClBuffer&& other) noexcept;
  ~ClBuffer();

  cl_mem get() const { return memory_; }

 private:
  cl_mem memory_ = nullptr;
};

class OpenClContext {
 public:
  static Expected<std::unique_ptr<OpenClContext>> create();
  ~OpenClContext();
  OpenClContext(const OpenClContext&) = delete;
  OpenClContext& operator=(const OpenClContext&) = delete;

  cl_context context() const { return context_; }
  cl_command_queue queue() const { return queue_; }
  cl_device_id device() const { return device_; }
  const std::string& device_name() const { return device_name_; }

  // A buffer of `bytes`, filled from `data` or with zeros when data is null.
  Expected<ClBuffer> make_buffer(size_t bytes, const void* data);
  // Waits for the queue, then reads the buffer back.
  Error read(const ClBuffer& buffer, void* data, size_t bytes);
  // Writes `bytes` of `data` over the buffer, in queue order, before it returns.
  Error write(const ClBuffer& buffer, const void* data, size_t bytes);
  // Sets the first `bytes` of the buffer to `value` in every float, in queue order.
  Error fill(const ClBuffer& buffer, float value, size_t bytes);

 private:
  OpenClContext() = default;

  cl_device_id device_ = nullptr;
  cl_context context_ = nullptr;
  cl_command_queue queue_ = nullptr;
  std::string device_name_;
};

// "CL_OUT_OF_RESOURCES (-5)" style text of an OpenCL status.
std::string cl_status_name(cl_int status);

}  // namespace velumbra::host
