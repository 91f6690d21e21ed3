#pragma once
// The base of every GPU object: a command queue and a wait-until-completed flag.

#include <cstddef>
#include <memory>

#include "gpu/command_queue.h"

namespace velumbra {

class TextureHolder;

namespace opencl {
class Command;
}

class Command : public std::enable_shared_from_this<Command> {
 public:
  // The wait flag that passes hand on when they have no flag of their own (false: dispatches
  // return as soon as they are queued).
  static bool WAIT_UNTIL_COMPLETED;

  Command(CommandQueue command_queue, bool wait_until_completed);
  virtual ~Command();

  virtual void enable_wait_completed(bool enable);
  virtual bool get_wait_completed() const;

  CommandQueue get_command_queue() const;

  // A new RGBA 32-bit float texture on this command's queue (TextureDesc::rgba32float).
  // Throws texture::memory_exception.
  std::shared_ptr<TextureHolder> make_texture(size_t width, size_t height, size_t depth) const;

 protected:
  const std::shared_ptr<opencl::Command>& command_impl() const { return command_; }

 private:
  std::shared_ptr<opencl::Command> command_;
};

}  // namespace velumbra
