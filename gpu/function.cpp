/*
 * Forwards a named compute function to its OpenCL back end, with one detour: an observer installed
 * on the calling thread receives the dispatch first.
 */
#include "gpu/function.h"

#include "gpu/dispatch_observer.h"
#include "gpu/opencl/function.h"

namespace velumbra {

Function::Function(CommandQueue command_queue, const std::string& kernel_name, bool wait_until_completed,
                   const std::string& library_path)
    : Command(command_queue, wait_until_completed),
      function_(std::make_shared<opencl::Function>(command_impl().get(), kernel_name, library_path)) {}

Function::~Function() = default;

void Function::execute(const EncodeFunction& encode) {
  if (impl::DispatchObserver* observer = impl::dispatch_observer()) {
    // The callback calls the back end directly, so running it does not reach the observer again.
    // It captures this and must not outlive the function.
    observer->dispatch(*this, encode, [this](const EncodeFunction& replay) { function_->execute(replay); });
    return;
  }
  function_->execute(encode);
}

const std::vector<Function::ArgInfo>& Function::get_arg_list() const { return function_->get_arg_info_list(); }

const std::string& Function::get_name() const { return function_->get_name(); }

const std::string& Function::get_library_path() const { return function_->get_library_path(); }

}  // namespace velumbra
