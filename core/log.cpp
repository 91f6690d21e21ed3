#include "core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "core/time.h"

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

// A link planted at the (fixed, world-writable) default path is not followed, and a new file
// is private to its user.
FILE* open_private_append(const std::string& name) {
  int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  FILE* stream = ::fdopen(fd, "a");
  if (!stream) ::close(fd);
  return stream;
}

// Called with the mutex held; a file that cannot be opened now is tried again on the next line.
FILE* current_stream(LogState& s) {
  if (use_console) return stderr;
  if (!s.stream) s.stream = open_private_append(s.file_name);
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
