#pragma once
// One named compute function of the kernel library, bound to a command queue.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gpu/command.h"
#include "gpu/command_encoder.h"

namespace velumbra {

namespace opencl {
class Function;
}

// Binds the arguments of one dispatch and returns its grid.
using EncodeFunction = std::function<CommandEncoder::Size(CommandEncoder&)>;

class Function : public Command {
 public:
  // One argument as the compiled kernel reports it. Binding is always by index.
  struct ArgInfo {
    std::string name;
    int index = 0;
    std::string type_name;  // the argument's type as the kernel declares it, e.g. "float4*"
    bool operator==(const ArgInfo&) const = default;
  };

  // Finds the compute function in the library at `library_path` (empty: the installed kernel
  // library, device::get_lib_path()) or takes it from the process-wide cache. Throws
  // std::runtime_error when the library cannot be built or has no such function.
  Function(CommandQueue command_queue, const std::string& kernel_name, bool wait_until_completed,
           const std::string& library_path);
  ~Function() override;

  // One dispatch: `encode` binds the arguments and returns the grid, which is dispatched (a grid
  // with a zero dimension dispatches nothing); waits for completion only when the wait flag is
  // set. An empty `encode` throws std::bad_function_call; an argument of the kernel that `encode`
  // left unbound throws std::runtime_error naming it.
  void execute(const EncodeFunction& encode);

  const std::vector<ArgInfo>& get_arg_list() const;
  const std::string& get_name() const;
  const std::string& get_library_path() const;

  // The back-end function, for back-end code and tests of the back end.
  const opencl::Function& backend() const { return *function_; }

 private:
  std::shared_ptr<opencl::Function> function_;
};

}  // namespace velumbra
