/*
 * Chooses on each process() between the real dispatch and a pass-through, and remembers the last
 * profile request for the derived passes. They call request_changed() from update_state() and
 * report through has_lut() whether setup() has something to bind.
 */
#include "engine/profile/profile_kernel.h"

namespace velumbra {

ProfileKernel::ProfileKernel(CommandQueue command_queue, const std::string& kernel_name, const State& state,
                             const std::shared_ptr<TextureHolder>& source,
                             const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                             const std::string& library_path)
    : StateKernel(command_queue, kernel_name, state, source, destination, wait_until_completed, library_path) {}

ProfileKernel::~ProfileKernel() = default;

void ProfileKernel::process() {
  if (has_lut()) return StateKernel::process();
  const auto& source = get_source();
  const auto& destination = get_destination();
  // In place the frame is already its own result, so no copy is due; a null texture also ends the
  // call quietly.
  if (!source || !destination || source == destination) return;
  // The pass's own library: empty (the installed one) on the render path.
  PassKernel(get_command_queue(), source, destination, get_wait_completed(), get_library_path()).process();
}

// The request is stored before the caller acts on it, so a caller must ask its cache on true: the
// same request answers false next time, even if the load failed. The first call finds an empty
// optional, which equals no request, and answers true.
bool ProfileKernel::request_changed(const State::CLutFile& reference, const _VLBR_StreamSpace_& space) {
  Request request{reference.get_path(), reference.get_cache_dir(), space.id, space.type};
  if (request_ == request) return false;
  request_ = std::move(request);
  return true;
}

}  // namespace velumbra
