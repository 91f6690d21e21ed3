#include "gpu/opencl/context.h"

#include <stdexcept>

#include "core/error.h"

namespace velumbra::opencl {

Context::Context(CommandQueue command_queue) : command_queue_(command_queue) {
  if (!command_queue) throw std::runtime_error(error_string("No command queue"));
  check(clGetCommandQueueInfo(get_queue(), CL_QUEUE_CONTEXT, sizeof context_, &context_, nullptr),
        "clGetCommandQueueInfo(CL_QUEUE_CONTEXT)");
  check(clGetCommandQueueInfo(get_queue(), CL_QUEUE_DEVICE, sizeof device_, &device_, nullptr),
        "clGetCommandQueueInfo(CL_QUEUE_DEVICE)");
}

}  // namespace velumbra::opencl
