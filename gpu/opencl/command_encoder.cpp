/*
 * Turns typed set calls into clSetKernelArg calls and remembers which arguments were given. The
 * three overloads reject a null kernel or an empty holder, then pass a pointer and a length to
 * set_arg, which compares them with what the pipeline recorded about the kernel before OpenCL sees
 * them. Successful calls are marked in bound_, and Function::execute asks first_unbound after
 * encoding, so a forgotten argument stops the dispatch.
 */
#include "gpu/opencl/command_encoder.h"

#include <stdexcept>

#include "core/error.h"
#include "gpu/memory.h"
#include "gpu/texture.h"

namespace velumbra::opencl {

void CommandEncoder::set(const std::shared_ptr<TextureHolder>& texture, int index) {
  if (!kernel_) throw std::runtime_error("Unable to pass texture to null kernel");
  if (!texture) {
    throw std::runtime_error(error_string("Empty texture for argument %d of kernel %s", index, kernel_name_.c_str()));
  }
  // OpenCL takes a memory object by the address of its handle, so the length is that of a cl_mem,
  // not of the texture.
  cl_mem memory = static_cast<cl_mem>(texture->get_memory());
  set_arg(index, sizeof memory, &memory, "texture", true);
}

void CommandEncoder::set(const std::shared_ptr<MemoryHolder>& memory, int index) {
  if (!kernel_) throw std::runtime_error("Unable to pass buffer to null kernel");
  if (!memory) {
    throw std::runtime_error(error_string("Empty buffer for argument %d of kernel %s", index, kernel_name_.c_str()));
  }
  cl_mem handle = static_cast<cl_mem>(memory->get_memory());
  set_arg(index, sizeof handle, &handle, "buffer", true);
}

void CommandEncoder::set(const void* bytes, size_t length, int index) {
  if (!kernel_) throw std::runtime_error("Unable to pass bytes to null kernel");
  set_arg(index, length, bytes, "bytes", false);
}

void CommandEncoder::set_arg(int index, size_t length, const void* value, const char* what, bool handle) {
  // Without a pipeline, or with an index outside its arguments, nothing is checked here and the
  // status from OpenCL decides.
  if (pipeline_ && index >= 0 && static_cast<size_t>(index) < pipeline_->argument_sizes.size()) {
    const std::string& type = pipeline_->arguments[index].type_name;
    // A value as large as a handle would pass the size check, and the device would take its bytes
    // for the address of a buffer.
    const bool takes_handle = !type.empty() && type.back() == '*';
    if (!type.empty() && takes_handle != handle) {
      throw std::runtime_error(error_string("Kernel %s: argument %d (%s, %zu bytes) cannot be set: the kernel takes %s (%s)",
                                            kernel_name_.c_str(), index, what, length,
                                            takes_handle ? "a texture or buffer" : "a value", type.c_str()));
    }
    size_t expected = pipeline_->argument_sizes[index];
    // A recorded size of 0 turns the length check off; with 16 recorded, a 12-byte value throws
    // before the kernel is touched.
    if (expected != 0 && expected != length) {
      throw std::runtime_error(error_string("Kernel %s: argument %d (%s, %zu bytes) cannot be set: the kernel takes %s (%zu bytes)",
                                            kernel_name_.c_str(), index, what, length, type.c_str(), expected));
    }
  }
  // A negative index wraps to a huge one, which OpenCL rejects as CL_INVALID_ARG_INDEX.
  cl_int status = clSetKernelArg(kernel_, static_cast<cl_uint>(index), length, value);
  if (status != CL_SUCCESS) {
    // CL_INVALID_ARG_SIZE here means the C++ and OpenCL C sides disagree on a layout.
    throw std::runtime_error(error_string("Kernel %s: argument %d (%s, %zu bytes) cannot be set: %s",
                                          kernel_name_.c_str(), index, what, length, error_name(status)));
  }
  // bound_ is empty without a pipeline, so then nothing is marked and first_unbound answers -1.
  if (static_cast<size_t>(index) < bound_.size()) bound_[index] = true;
}

int CommandEncoder::first_unbound() const {
  for (size_t i = 0; i < bound_.size(); ++i) {
    if (!bound_[i]) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace velumbra::opencl
