#pragma once
// The system's one diagnostic channel: a process-wide append-only text file named by
// VELUMBRA_LOGFILE (read once at load), else /tmp/VelumbraPluginLog.txt. When something other than
// this user's private regular file stands at that path (a FIFO, a link, a folder, a file another
// user can write), the lines go to VelumbraPluginLog.txt in the user's storage folder instead.

#include <atomic>
#include <string>

namespace velumbra::log {

// When true, every line goes to standard error instead of the file.
extern std::atomic<bool> use_console;

void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void printl(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warning(bool condition, const char* format, ...) __attribute__((format(printf, 2, 3)));
void error(bool condition, const char* format, ...) __attribute__((format(printf, 2, 3)));

void indent();
void outdent();

// Makes sure the stream is open; true when there is one.
bool open();
// Closes the file when one is open and forgets the stream; the result of fclose, else 0.
int close();
// Takes effect the next time the file is opened.
void setFileName(const std::string& name);

}  // namespace velumbra::log
