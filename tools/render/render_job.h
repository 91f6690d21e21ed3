#pragma once
// What velumbra-render does with its options: list, self-check, or render frames to files.

#include <ostream>

#include "tools/render/options.h"

namespace velumbra::render {

// The exit code; results go to `out`, diagnostics and progress to `err`. `show_progress` asks for the
// progress line (velumbra-render passes whether standard error is a terminal).
int run(const Options& options, std::ostream& out, std::ostream& err, bool show_progress);

}  // namespace velumbra::render
