#pragma once
// What every back-end object made on a command queue knows: the queue, its context and device.

#include "gpu/command_queue.h"
#include "gpu/opencl/cl.h"

namespace velumbra::opencl {

class Context {
 public:
  // Throws std::runtime_error for a null or invalid queue.
  explicit Context(CommandQueue command_queue);

  CommandQueue get_command_queue() const { return queue_.get(); }
  cl_command_queue get_queue() const { return queue_.get(); }
  cl_context get_context() const { return context_; }
  cl_device_id get_device() const { return device_; }

 private:
  // A reference of its own: holders outlive the render call, and a host may release its queue
  // while a cached texture made on it is still read back.
  QueueHandle queue_;
  cl_context context_ = nullptr;  // held alive by the queue
  cl_device_id device_ = nullptr;
};

}  // namespace velumbra::opencl
