// velumbra-render: renders image files through an OpenFX effect with the project's own host.

#include <unistd.h>

#include <iostream>

#include "tools/render/options.h"
#include "tools/render/render_job.h"
#include "tools/render/signal_cleanup.h"

int main(int argc, char** argv) {
  using namespace velumbra::render;
  end_cleanly_on_signals();
  auto options = parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::cerr << "velumbra-render: " << options.error().message() << "\n\n" << usage_text();
    return exit_usage;
  }
  return run(*options, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
