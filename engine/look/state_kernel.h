#pragma once
// The shape shared by the film-look passes that read the effect state: a Kernel with its own copy
// of the State, replaced by update_state and read at every dispatch (so a pass built once and
// updated per frame always binds the newest values).

#include <memory>
#include <string>

#include "engine/state.h"
#include "gpu/kernel.h"

namespace velumbra {

// The state copy itself, for passes whose base is another kernel class (a resampling pass).
class StateCopy {
 public:
  explicit StateCopy(const State& state) : state_(state) {}
  virtual ~StateCopy() = default;

  // Replaces the state copy; nothing else.
  virtual void update_state(const State& state) { state_ = state; }
  const State& state() const { return state_; }

 private:
  State state_;
};

class StateKernel : public Kernel, public StateCopy {
 public:
  StateKernel(CommandQueue command_queue, const std::string& kernel_name, const State& state,
              const std::shared_ptr<TextureHolder>& source, const std::shared_ptr<TextureHolder>& destination,
              bool wait_until_completed, const std::string& library_path)
      : Kernel(command_queue, kernel_name, source, destination, wait_until_completed, library_path),
        StateCopy(state) {}
};

}  // namespace velumbra
