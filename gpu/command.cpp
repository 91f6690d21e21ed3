/*
 * Keeps the queue and the wait flag in one opencl::Command and forwards to it; new textures are
 * made on the queue it reports.
 */
#include "gpu/command.h"

#include "gpu/opencl/command.h"
#include "gpu/texture.h"

namespace velumbra {

bool Command::WAIT_UNTIL_COMPLETED = false;

// Copying a Command copies only this pointer, so both copies then set and read the same flag.
Command::Command(CommandQueue command_queue, bool wait_until_completed)
    : command_(std::make_shared<opencl::Command>(command_queue, wait_until_completed)) {}

Command::~Command() = default;

void Command::enable_wait_completed(bool enable) { command_->enable_wait_completed(enable); }

bool Command::get_wait_completed() const { return command_->get_wait_completed(); }

CommandQueue Command::get_command_queue() const { return command_->get_command_queue(); }

std::shared_ptr<TextureHolder> Command::make_texture(size_t width, size_t height, size_t depth) const {
  return TextureHolder::Make(get_command_queue(), TextureDesc::rgba32float(width, height, depth));
}

}  // namespace velumbra
