#pragma once
// The back-end side of Function: the compute function's kernel object, found in the kernel
// library through two process-wide caches, and one dispatch.
//
// Programs are built once per (context, library path); pipelines (the name found, argument
// info, work-group limits) once per (queue, name), so the first pipeline built for a name on a
// queue serves every later Function of that name on that queue, whatever its library path.
// Each Function owns its own cl_kernel: a kernel holds its argument values and cannot be
// shared between threads. Both caches live for the process and hold references to their
// queues and contexts, so a freed and reused handle address never meets a stale entry.

#include <mutex>
#include <string>
#include <vector>

#include "gpu/function.h"
#include "gpu/opencl/cl.h"
#include "gpu/opencl/command.h"
#include "gpu/opencl/compute_size.h"

namespace velumbra::opencl {

// Tried when the library has no kernel of the given name: "velumbra_" + name (OpenCL names
// cannot hold a "::" namespace qualifier).
inline constexpr const char* kernel_name_prefix = "velumbra";

class Function {
 public:
  struct PipelineState {
    QueueHandle queue;        // the cache's own reference to the key's queue
    ProgramHandle program;
    std::string kernel_name;  // as found in the program (maybe with the prefix)
    std::vector<velumbra::Function::ArgInfo> arguments;
    std::vector<size_t> argument_sizes;  // by index; 0 where the type is not known
    size_t simd_width = 1;   // CL_KERNEL_PREFERRED_WORK_GROUP_SIZE_MULTIPLE
    size_t max_threads = 1;  // CL_KERNEL_WORK_GROUP_SIZE
    // Held from enqueue to completion of every dispatch of this kernel name, on a driver whose
    // dispatches of one kernel must not overlap (see execute); null elsewhere.
    std::mutex* dispatch_alone = nullptr;
  };

  // Throws std::runtime_error when the library cannot be read or built, or has no such kernel.
  Function(Command* command, const std::string& kernel_name, const std::string& library_path);

  // Forgets every built program and pipeline (they are built again on next use); functions that
  // exist keep theirs.
  static void clear_caches();

  void execute(const EncodeFunction& encode);
  ComputeSize get_compute_size(CommandEncoder::Size size) const;

  const std::string& get_name() const { return kernel_name_; }
  const std::string& get_library_path() const { return library_path_; }
  const std::vector<velumbra::Function::ArgInfo>& get_arg_info_list() const { return pipeline_.arguments; }
  const std::vector<size_t>& get_argument_sizes() const { return pipeline_.argument_sizes; }
  cl_kernel get_kernel() const { return kernel_.get(); }
  cl_program get_program() const { return pipeline_.program.get(); }
  size_t get_simd_width() const { return pipeline_.simd_width; }
  size_t get_max_threads() const { return pipeline_.max_threads; }

 private:
  void set_current_pipeline();

  Command* command_;  // the facade's, which outlives this object
  std::string kernel_name_;
  std::string library_path_;
  PipelineState pipeline_;
  KernelHandle kernel_;
};

}  // namespace velumbra::opencl
