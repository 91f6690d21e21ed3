#pragma once
// What a pass with nothing to draw leaves behind: the destination holding its source, untouched in
// place and copied otherwise, so the pass is the identity inside any filter.

#include "gpu/kernel.h"

namespace velumbra::output {

inline void pass_through(const Kernel& pass) {
  const auto& source = pass.get_source();
  const auto& destination = pass.get_destination();
  if (!source || !destination || source == destination) return;
  PassKernel(pass.get_command_queue(), source, destination, pass.get_wait_completed(), pass.get_library_path())
      .process();
}

}  // namespace velumbra::output
