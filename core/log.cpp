#include "core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "core/file.h"
#include "core/time.h"
#include "core/unique_fd.h"

namespace velumbra::log {

std::atomic<bool> use_console{false};

namespace {

std::string initial_file_name() {
  const char* name = std::getenv("VELUMBRA_LOGFILE");
  return name ? name : "/tmp/VelumbraPluginLog.txt";
}

struct LogState {
  // Guards the stream and the file name. It is held while a line is written, so that a line is
  // never written to a stream that close() is tearing down and lines of threads do not interleave.
  std::mutex mutex;
  std::string file_name = initial_file_name();
  FILE* stream = nullptr;
  std::atomic<int> indent_level{0};
};

LogState& state() {
  static LogState log_state;
  return log_state;
}

// The file name is taken from the environment when the library is loaded, not at the first line.
[[maybe_unused]] const bool file_name_read_at_load = (state(), true);

// The plug-in's storage folder, named by its identifier as the preference store's is.
constexpr const char* storage_application_id = "org.velumbra.grain.v4";

// Where the lines go when the named file is not one to write to: the same file name in the
// user's own storage folder (the XDG rule, read when needed).
std::string fallback_file_name() {
  auto folder = platform::user_storage_dir(storage_application_id);
  return folder ? *folder + "/VelumbraPluginLog.txt" : std::string();
}

// Only a file this user alone can have written to gets the lines: a regular file of this user
// without group or other write permission.
bool is_private_file(int fd) {
  struct stat info{};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Anyone may plant something at the fixed default path in /tmp: a link there is not followed,
// a FIFO or device does not block the open (O_NONBLOCK), and only a private file is kept; a new
// file is private. Null when the file cannot be used; `folder_missing` then tells whether nothing
// could be opened because the file's folder does not exist (yet).
FILE* open_private_append(const std::string& name, bool& folder_missing) {
  UniqueFd fd(::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                     0600));
  folder_missing = !fd && (errno == ENOENT || errno == ENOTDIR);
  if (!fd || !is_private_file(fd.get())) return nullptr;
  FILE* stream = ::fdopen(fd.get(), "a");
  if (stream) fd.release();
  return stream;
}

FILE* open_log(const std::string& name) {
  bool folder_missing = false;
  if (FILE* stream = open_private_append(name, folder_missing)) return stream;
  if (folder_missing) return nullptr;
  // Something else stands at the path (a FIFO, a link, a folder, a file another user can write):
  // the lines go to the user's own folder instead, never to it.
  const std::string fallback = fallback_file_name();
  if (fallback.empty() || fallback == name) return nullptr;
  file::mkdir_p(std::filesystem::path(fallback).parent_path().c_str(), 0700);
  return open_private_append(fallback, folder_missing);
}

// Called with the mutex held; a file that cannot be opened now is tried again on the next line.
FILE* current_stream(LogState& s) {
  if (use_console) return stderr;
  if (!s.stream) s.stream = open_log(s.file_name);
  return s.stream;
}

void write_line(const char* tag, bool newline, const char* format, va_list args) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  FILE* stream = current_stream(s);
  if (!stream) return;
  for (int i = 0; i < s.indent_level.load(); ++i) std::fputs("    ", stream);
  std::fprintf(stream, "[%s] %s", time::utc_to_time_string(time::now_utc()).c_str(), tag);
  std::vfprintf(stream, format, args);
  if (newline) std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

void print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_line("INFO: ", true, format, args);
  va_end(args);
}

void printl(const char* format, ...) {
  va_list args;
  va_start(args, format);
  write_line("INFO: ", false, format, args);
  va_end(args);
}

void warning(bool condition, const char* format, ...) {
  if (!condition) return;
  va_list args;
  va_start(args, format);
  write_line("WARNING: ", true, format, args);
  va_end(args);
}

void error(bool condition, const char* format, ...) {
  if (!condition) return;
  va_list args;
  va_start(args, format);
  write_line("ERROR : ", true, format, args);
  va_end(args);
}

void indent() { ++state().indent_level; }
void outdent() { --state().indent_level; }

bool open() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return current_stream(s) != nullptr;
}

int close() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  int result = s.stream ? std::fclose(s.stream) : 0;
  s.stream = nullptr;
  return result;
}

void setFileName(const std::string& name) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.file_name = name;
}

}  // namespace velumbra::log
