#pragma once
// The back-end side of Command: the queue and the wait-until-completed flag.

#include <atomic>

#include "gpu/command_queue.h"

namespace velumbra::opencl {

class Command {
 public:
  Command(CommandQueue command_queue, bool wait_until_completed)
      : command_queue_(command_queue), wait_until_completed_(wait_until_completed) {}

  CommandQueue get_command_queue() const { return command_queue_; }
  bool get_wait_completed() const { return wait_until_completed_; }
  void enable_wait_completed(bool enable) { wait_until_completed_ = enable; }

 private:
  CommandQueue command_queue_;
  bool wait_until_completed_;
};

}  // namespace velumbra::opencl
