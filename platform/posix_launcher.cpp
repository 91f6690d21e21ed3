#include "platform/posix_launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "core/file.h"

namespace velumbra::platform::posix {

struct Launcher::ExitWatch {
  std::mutex mutex;
  std::function<void(int, int)> callback;

  // Runs the callback under the mutex, so the destructor, which clears it under the same mutex,
  // never returns while it runs. The callback therefore must not call back into the launcher.
  void notify(pid_t pid, int status) {
    std::lock_guard lock(mutex);
    if (callback) callback(pid, status);
  }
};

namespace {

// Waits for the process to end; its exit status, or the number of the signal that ended it.
// -1 when someone else reaped it first (another waiter, or a host that ignores SIGCHLD).
int wait_for_exit(pid_t pid) {
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, 0);
    if (done == pid) return WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
    if (done < 0 && errno == EINTR) continue;
    return -1;
  }
}

// Owner of one posix_spawn helper object, initialised on construction and destroyed with it.
template <typename T, int (*init)(T*), int (*destroy)(T*)>
class SpawnObject {
 public:
  SpawnObject() { init(&object_); }
  ~SpawnObject() { destroy(&object_); }
  SpawnObject(const SpawnObject&) = delete;
  SpawnObject& operator=(const SpawnObject&) = delete;
  T* get() { return &object_; }

 private:
  T object_;
};

using SpawnActions = SpawnObject<posix_spawn_file_actions_t, ::posix_spawn_file_actions_init,
                                 ::posix_spawn_file_actions_destroy>;
using SpawnAttributes =
    SpawnObject<posix_spawnattr_t, ::posix_spawnattr_init, ::posix_spawnattr_destroy>;

// The host's descriptors (its files, sockets, GPU driver handles) are not the application's
// business, and the host's blocked and ignored signals must not leak into it either.
int close_inherited_descriptors(SpawnActions& actions) {
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
  return ::posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
#else
  // Without closefrom, every descriptor open now is closed in the child (the listing's own
  // descriptor too; closing an already closed one is not an error for posix_spawn).
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const int fd = std::atoi(entry.path().filename().c_str());
    if (fd > STDERR_FILENO)
      if (int failed = ::posix_spawn_file_actions_addclose(actions.get(), fd)) return failed;
  }
  return error ? error.value() : 0;
#endif
}

int prepare_child(SpawnActions& actions, SpawnAttributes& attributes) {
  if (int error = close_inherited_descriptors(actions)) return error;
  sigset_t signals;
  sigemptyset(&signals);
  if (int error = ::posix_spawnattr_setsigmask(attributes.get(), &signals)) return error;
  sigfillset(&signals);
  sigdelset(&signals, SIGKILL);
  sigdelset(&signals, SIGSTOP);
  if (int error = ::posix_spawnattr_setsigdefault(attributes.get(), &signals)) return error;
  return ::posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

// Why `path` cannot be run; empty when it can.
std::string unusable_reason(const std::string& path) {
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (::access(path.c_str(), X_OK) != 0) return std::strerror(errno);
  return {};
}

}  // namespace

Launcher::Launcher() : exit_watch_(std::make_shared<ExitWatch>()) {}

Launcher::~Launcher() {
  std::lock_guard lock(exit_watch_->mutex);
  exit_watch_->callback = nullptr;
}

Error Launcher::set_url(const std::string& path) {
  bundle_ = path;
  executable_.clear();
  if (::access(path.c_str(), R_OK) != 0) return Error(CommonError::file_not_found, "");

  // Absolute, so that no search path and no later change of the working folder decide what runs.
  std::error_code ignored;
  std::string folder = std::filesystem::absolute(path, ignored).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string name = file::last_component(folder);
  const std::string stem = file::deleting_extension(name);

  std::vector<std::string> candidates;
  if (!name.empty()) candidates.push_back(folder + "/" + name);             // Tool/Tool
  if (!stem.empty() && stem != name) {
    candidates.push_back(folder + "/" + stem);                              // Tool.app/Tool
    candidates.push_back(folder + "/Contents/MacOS/" + stem);               // Tool.app/Contents/MacOS/Tool
  }
  std::string reason = "no executable of its own name";
  for (const std::string& candidate : candidates) {
    const std::string problem = unusable_reason(candidate);
    if (problem.empty()) {
      executable_ = candidate;
      return Error();
    }
    // The reason given is that of the first candidate that exists, else that of the first one.
    if (candidate == candidates.front() || std::filesystem::exists(candidate, ignored))
      reason = candidate + ": " + problem;
  }
  return Error(CommonError::file_not_found,
               message_string("Application bundle %s cannot be launched: %s", path.c_str(), reason.c_str()));
}

void Launcher::set_arguments(const std::vector<std::string>& arguments) {
  arguments_.insert(arguments_.end(), arguments.begin(), arguments.end());
}

Error Launcher::open(bool wait) {
  if (pid_ > 0)
    return Error(CommonError::exception,
                 message_string("Application %s has already been launched", executable_.c_str()));
  if (executable_.empty())
    return Error(CommonError::not_supported_format,
                 message_string("Application bundle \"%s\" has no executable to launch", bundle_.c_str()));

  std::vector<char*> argv;
  argv.reserve(arguments_.size() + 2);
  argv.push_back(executable_.data());
  for (std::string& argument : arguments_) argv.push_back(argument.data());
  argv.push_back(nullptr);

  SpawnActions actions;
  SpawnAttributes attributes;
  pid_t pid = -1;
  int error = prepare_child(actions, attributes);
  if (!error) error = ::posix_spawn(&pid, executable_.c_str(), actions.get(), attributes.get(), argv.data(), environ);
  if (error)
    return Error(CommonError::not_supported_format,
                 message_string("Application %s could not be launched: %s", executable_.c_str(),
                                std::strerror(error)));
  pid_ = pid;

  if (wait) {
    exit_watch_->notify(pid, wait_for_exit(pid));
  } else {
    // Someone has to reap the process; the thread keeps the watch alive, not the launcher.
    std::thread([watch = exit_watch_, pid] { watch->notify(pid, wait_for_exit(pid)); }).detach();
  }
  return Error();
}

void Launcher::set_on_exit(std::function<void(int, int)> callback) {
  std::lock_guard lock(exit_watch_->mutex);
  exit_watch_->callback = std::move(callback);
}

int Launcher::get_pid() { return pid_; }

bool Launcher::get_status(int pid) { return pid >= 1 && ::kill(pid, 0) == 0; }

}  // namespace velumbra::platform::posix
