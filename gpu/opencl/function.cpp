#include "gpu/opencl/function.h"

#include <charconv>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/error.h"
#include "core/log.h"
#include "gpu/device.h"
#include "gpu/opencl/argument_size.h"
#include "gpu/opencl/build_options.h"
#include "gpu/opencl/command_encoder.h"
#include "gpu/opencl/context.h"

namespace velumbra::opencl {

namespace {

struct ProgramEntry {
  ContextHandle context;  // keeps the key's context address from being reused
  ProgramHandle program;
};

struct Caches {
  std::mutex mutex;  // guards both maps, held across a program build
  std::map<std::pair<cl_context, std::string>, ProgramEntry> programs;
  std::map<std::pair<cl_command_queue, std::string>, Function::PipelineState> pipelines;
};

Caches& caches() {
  static Caches instance;
  return instance;
}

}  // namespace

void Function::clear_caches() {
  Caches& cache = caches();
  std::lock_guard lock(cache.mutex);
  cache.pipelines.clear();
  cache.programs.clear();
}

namespace {

// Reads and builds the library; throws with the reason in the "New library" text.
ProgramHandle build_program(const Context& context, const std::string& path, const std::string& kernel_name) {
  auto fail = [&](const std::string& reason) {
    return std::runtime_error(error_string("New library %s cannot be created for kernel %s: %s", path.c_str(),
                                           kernel_name.c_str(), reason.c_str()));
  };
  std::ifstream file(path, std::ios::binary);
  if (!file) throw fail("cannot open file");
  std::stringstream text;
  text << file.rdbuf();
  std::string source = text.str();

  const char* sources[] = {source.c_str()};
  const size_t lengths[] = {source.size()};
  cl_int status = CL_SUCCESS;
  ProgramHandle program =
      ProgramHandle::adopt(clCreateProgramWithSource(context.get_context(), 1, sources, lengths, &status));
  if (status != CL_SUCCESS) throw fail(error_name(status));
  cl_device_id device = context.get_device();
  status = clBuildProgram(program.get(), 1, &device, kernel_build_options, nullptr, nullptr);
  if (status != CL_SUCCESS) {
    std::string log_text = build_log(program.get(), device);
    log::error(true, "Kernel library %s failed to build:\n%s", path.c_str(), log_text.c_str());
    throw fail(std::string(error_name(status)) + "\n" + log_text);
  }
  return program;
}

// PoCL's CPU driver (3.1 here) takes a reference on the compiled variant of a kernel that a
// dispatch runs, found by kernel, work-group size and grid width, but gives it back to the first
// variant of that kernel and work-group size, whatever its grid width. Two dispatches of one
// kernel in flight at once on grids of different widths (instances rendering frames of several
// sizes at once) then give back each other's references, and the driver aborts the host
// ("pocl_release_dlhandle_cache: Assertion 'found->ref_count > 0' failed"). On that driver every
// dispatch of a kernel runs alone, from enqueue to completion; different kernels still overlap,
// and the driver spreads each dispatch over every core anyway. The lock is per kernel name, not
// per program: the driver keys its variants by the program's source, so the host's programs
// built from the same library share them.
bool dispatches_must_not_overlap(cl_device_id device) {
  cl_device_type type = 0;
  cl_platform_id platform = nullptr;
  if (clGetDeviceInfo(device, CL_DEVICE_TYPE, sizeof type, &type, nullptr) != CL_SUCCESS ||
      clGetDeviceInfo(device, CL_DEVICE_PLATFORM, sizeof platform, &platform, nullptr) != CL_SUCCESS)
    return true;  // a device that cannot say what it is gets the safe side
  return (type & CL_DEVICE_TYPE_CPU) != 0 && platform_name(platform) == "Portable Computing Language";
}

// One mutex per kernel name for the process, never freed (pipelines keep pointers to them).
std::mutex* dispatch_mutex(const std::string& kernel_name) {
  static std::mutex guard;
  static auto* const mutexes = new std::map<std::string, std::mutex>();
  std::lock_guard lock(guard);
  return &(*mutexes)[kernel_name];
}

std::string kernel_arg_text(cl_kernel kernel, cl_uint index, cl_kernel_arg_info param) {
  return info_string(
      [=](size_t n, void* v, size_t* r) { return clGetKernelArgInfo(kernel, index, param, n, v, r); });
}

// The n of a work_group_size_hint(n, 1, 1) attribute of the kernel, or 0.
size_t hinted_group_width(cl_kernel kernel) {
  const std::string attributes =
      info_string([=](size_t n, void* v, size_t* r) { return clGetKernelInfo(kernel, CL_KERNEL_ATTRIBUTES, n, v, r); });
  constexpr std::string_view hint = "work_group_size_hint(";
  const size_t at = attributes.find(hint);
  if (at == std::string::npos) return 0;
  size_t width = 0;
  const char* first = attributes.data() + at + hint.size();
  const auto [end, error] = std::from_chars(first, attributes.data() + attributes.size(), width);
  return error == std::errc() ? width : 0;
}

Function::PipelineState make_pipeline(const Context& context, cl_program program, const std::string& kernel_name,
                                      const std::string& path) {
  Function::PipelineState state;
  state.queue = QueueHandle::retain(context.get_queue());
  state.program = ProgramHandle::retain(program);

  cl_int status = CL_SUCCESS;
  std::string names[] = {kernel_name, std::string(kernel_name_prefix) + "_" + kernel_name};
  KernelHandle kernel;
  for (const std::string& name : names) {
    kernel = KernelHandle::adopt(clCreateKernel(program, name.c_str(), &status));
    if (status == CL_SUCCESS) {
      state.kernel_name = name;
      break;
    }
    if (status != CL_INVALID_KERNEL_NAME) {
      throw std::runtime_error(error_string("New pipeline cannot be created for %s from library %s: %s",
                                            kernel_name.c_str(), path.c_str(), error_name(status)));
    }
  }
  if (state.kernel_name.empty()) {
    throw std::runtime_error(
        error_string("New kernel %s cannot be created from library %s", kernel_name.c_str(), path.c_str()));
  }

  cl_uint count = 0;
  check(clGetKernelInfo(kernel.get(), CL_KERNEL_NUM_ARGS, sizeof count, &count, nullptr), "clGetKernelInfo");
  for (cl_uint i = 0; i < count; ++i) {
    state.arguments.push_back({kernel_arg_text(kernel.get(), i, CL_KERNEL_ARG_NAME), static_cast<int>(i),
                               kernel_arg_text(kernel.get(), i, CL_KERNEL_ARG_TYPE_NAME)});
    state.argument_sizes.push_back(argument_size(state.arguments.back().type_name));
  }
  cl_device_id device = context.get_device();
  check(clGetKernelWorkGroupInfo(kernel.get(), device, CL_KERNEL_PREFERRED_WORK_GROUP_SIZE_MULTIPLE,
                                 sizeof state.simd_width, &state.simd_width, nullptr),
        "clGetKernelWorkGroupInfo");
  check(clGetKernelWorkGroupInfo(kernel.get(), device, CL_KERNEL_WORK_GROUP_SIZE, sizeof state.max_threads,
                                 &state.max_threads, nullptr),
        "clGetKernelWorkGroupInfo");
  if (dispatches_must_not_overlap(device)) state.dispatch_alone = dispatch_mutex(state.kernel_name);
  // A kernel whose group width was measured says so with work_group_size_hint(n, 1, 1): groups
  // that wide in place of the SIMD width (a hint binds nothing, so any device may take it).
  if (const size_t hinted = hinted_group_width(kernel.get())) state.simd_width = hinted;
  return state;
}

}  // namespace

Function::Function(Command* command, const std::string& kernel_name, const std::string& library_path)
    : command_(command), kernel_name_(kernel_name), library_path_(library_path) {
  set_current_pipeline();
  cl_int status = CL_SUCCESS;
  kernel_ = KernelHandle::adopt(clCreateKernel(pipeline_.program.get(), pipeline_.kernel_name.c_str(), &status));
  if (status != CL_SUCCESS) {
    throw std::runtime_error(
        error_string("Kernel %s could not execute with nil pipeline: %s", kernel_name.c_str(), error_name(status)));
  }
}

void Function::set_current_pipeline() {
  Context context(command_->get_command_queue());
  Caches& cache = caches();
  std::lock_guard lock(cache.mutex);

  auto key = std::make_pair(context.get_queue(), kernel_name_);
  if (auto found = cache.pipelines.find(key); found != cache.pipelines.end()) {
    pipeline_ = found->second;
    return;
  }

  std::string path = library_path_.empty() ? device::get_lib_path() : library_path_;
  auto program_key = std::make_pair(context.get_context(), path);
  auto program = cache.programs.find(program_key);
  if (program == cache.programs.end()) {
    ProgramEntry entry{ContextHandle::retain(context.get_context()), build_program(context, path, kernel_name_)};
    program = cache.programs.emplace(program_key, std::move(entry)).first;
  }
  pipeline_ = make_pipeline(context, program->second.program.get(), kernel_name_, path);
  cache.pipelines.emplace(key, pipeline_);
}

ComputeSize Function::get_compute_size(CommandEncoder::Size size) const {
  return opencl::get_compute_size(size, pipeline_.simd_width, pipeline_.max_threads);
}

void Function::execute(const EncodeFunction& encode) {
  CommandEncoder encoder(kernel_.get(), kernel_name_, &pipeline_);
  CommandEncoder::Size size = encode(encoder);
  if (size.width == 0 || size.height == 0 || size.depth == 0) return;
  if (int index = encoder.first_unbound(); index >= 0) {
    const velumbra::Function::ArgInfo& argument = pipeline_.arguments[index];
    throw std::runtime_error(error_string("Kernel %s: argument %d (%s %s) was not bound for this dispatch",
                                          kernel_name_.c_str(), index, argument.type_name.c_str(),
                                          argument.name.c_str()));
  }

  ComputeSize compute = get_compute_size(size);
  const size_t local[3] = {compute.threads.width, compute.threads.height, compute.threads.depth};
  const size_t global[3] = {compute.groups.width * local[0], compute.groups.height * local[1],
                            compute.groups.depth * local[2]};
  cl_command_queue queue = to_queue(command_->get_command_queue());
  std::unique_lock<std::mutex> alone;
  if (pipeline_.dispatch_alone) alone = std::unique_lock(*pipeline_.dispatch_alone);
  const bool wait = command_->get_wait_completed() || alone;
  cl_event event = nullptr;
  cl_int status = clEnqueueNDRangeKernel(queue, kernel_.get(), 3, nullptr, global, local, 0, nullptr,
                                         wait ? &event : nullptr);
  if (status != CL_SUCCESS) {
    throw std::runtime_error(error_string("Kernel %s could not be dispatched on a %zux%zux%zu grid: %s",
                                          kernel_name_.c_str(), size.width, size.height, size.depth,
                                          error_name(status)));
  }
  EventHandle done = EventHandle::adopt(event);
  check(clFlush(queue), "clFlush");
  if (wait) check(clWaitForEvents(1, &event), "clWaitForEvents");
}

}  // namespace velumbra::opencl
