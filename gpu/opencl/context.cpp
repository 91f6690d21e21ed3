/*
 * Reads the context and device from the queue itself, so the three cannot disagree.
 */
#include "gpu/opencl/context.h"

#include <stdexcept>

#include "core/error.h"

namespace velumbra::opencl {

Context::Context(CommandQueue command_queue) {
  if (!command_queue) throw std::runtime_error(error_string("No command queue"));
  cl_command_queue queue = to_queue(command_queue);
  check(clGetCommandQueueInfo(queue, CL_QUEUE_CONTEXT, sizeof context_, &context_, nullptr),
        "clGetCommandQueueInfo(CL_QUEUE_CONTEXT)");
  check(clGetCommandQueueInfo(queue, CL_QUEUE_DEVICE, sizeof device_, &device_, nullptr),
        "clGetCommandQueueInfo(CL_QUEUE_DEVICE)");
  // Retained last: a query that throws leaves the queue's reference count as it was.
  queue_ = QueueHandle::retain(queue);
}

}  // namespace velumbra::opencl
