#pragma once
// Launching on POSIX systems: posix_spawn of the bundle's executable by absolute path with an
// argument vector (never through a shell), with every descriptor but the standard three closed.
// A bundle is a folder holding an executable of its own name ("Tool/Tool"); the macOS form
// "Tool.app/Contents/MacOS/Tool" is accepted too.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/launcher.h"

namespace velumbra::platform {

namespace posix {

class Launcher : public LauncherProtocol {
 public:
  Launcher();
  Error set_url(const std::string& path) override;
  void set_arguments(const std::vector<std::string>& arguments) override;
  Error open(bool wait) override;
  void set_on_exit(std::function<void(int, int)> callback) override;
  int get_pid() override;
  // Leaves a running application running; its exit callback is never called afterwards.
  ~Launcher() override;

  static bool get_status(int pid);

 private:
  struct ExitWatch;

  std::string bundle_;
  std::string executable_;
  std::vector<std::string> arguments_;
  pid_t pid_ = -1;
  // Shared with the thread that reaps an application launched without waiting.
  std::shared_ptr<ExitWatch> exit_watch_;
};

}  // namespace posix

namespace impl {
// The platform's choice of launcher, created by the facade.
class Launcher final : public posix::Launcher {};
}  // namespace impl

}  // namespace velumbra::platform
