#pragma once
// Starts an external application bundle with a command line and optionally waits for it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/error.h"

namespace velumbra::platform {

class LauncherProtocol {
 public:
  // Selects the application bundle at `path`: 502 with an empty message when it cannot be read,
  // 502 with the reason when it holds no executable of its own name.
  virtual Error set_url(const std::string& path) = 0;
  // Appends to the command line; a second call appends to the first.
  virtual void set_arguments(const std::vector<std::string>& arguments) = 0;
  // Launches the application; with `wait`, returns once it has exited, whatever its exit status.
  // A launch the system refuses is 300 with the reason.
  virtual Error open(bool wait) = 0;
  // Called with the process id and the exit status when the launched process ends; an empty
  // callback removes it.
  virtual void set_on_exit(std::function<void(int, int)> callback) = 0;
  // The launched process's id, -1 before a launch.
  virtual int get_pid() = 0;
  virtual ~LauncherProtocol() = default;
};

namespace impl {
class Launcher;
}

class Launcher final : public LauncherProtocol {
 public:
  Launcher();
  Error set_url(const std::string& path) override;
  void set_arguments(const std::vector<std::string>& arguments) override;
  Error open(bool wait) override;
  void set_on_exit(std::function<void(int, int)> callback) override;
  int get_pid() override;
  ~Launcher() override;

  // Whether a process with this id exists (and may be signalled).
  static bool get_status(int pid);

 private:
  std::unique_ptr<impl::Launcher> impl_;
};

}  // namespace velumbra::platform
