#pragma once
// Sets the arguments of one OpenCL kernel for one dispatch.

#include <string>
#include <vector>

#include "gpu/command_encoder.h"
#include "gpu/opencl/cl.h"
#include "gpu/opencl/function.h"

namespace velumbra::opencl {

class CommandEncoder final : public velumbra::CommandEncoder {
 public:
  // `kernel` may be null; then every operation throws. `kernel_name` names it in errors;
  // `pipeline`, when given, supplies the argument sizes every value is checked against.
  CommandEncoder(cl_kernel kernel, const std::string& kernel_name, const Function::PipelineState* pipeline = nullptr)
      : kernel_(kernel),
        kernel_name_(kernel_name),
        pipeline_(pipeline),
        bound_(pipeline ? pipeline->arguments.size() : 0, false) {}
  ~CommandEncoder() = default;

  using velumbra::CommandEncoder::set;
  void set(const std::shared_ptr<TextureHolder>& texture, int index) override;
  void set(const std::shared_ptr<MemoryHolder>& memory, int index) override;
  void set(const void* bytes, size_t length, int index) override;

  // The first argument of the pipeline's kernel not set through this encoder, else -1. A cl_kernel
  // keeps the values of its last dispatch, so an argument left out would silently reuse them.
  int first_unbound() const;

 private:
  // `handle`: the value is a texture's or buffer's cl_mem, for a pointer parameter only.
  void set_arg(int index, size_t length, const void* value, const char* what, bool handle);

  cl_kernel kernel_;
  const std::string& kernel_name_;
  const Function::PipelineState* pipeline_;
  std::vector<bool> bound_;
};

}  // namespace velumbra::opencl
