// Writes its arguments (after argv[0]), each followed by a zero byte, to $PROBE_OUT, and the
// numbers of its open descriptors, one a line, to $PROBE_OUT.fds; exits with $PROBE_EXIT.

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* out = std::getenv("PROBE_OUT");
  if (!out) return 100;
  FILE* args = std::fopen(out, "wb");
  if (!args) return 101;
  for (int i = 1; i < argc; ++i) std::fwrite(argv[i], 1, std::string(argv[i]).size() + 1, args);
  std::fclose(args);

  FILE* fds = std::fopen((std::string(out) + ".fds").c_str(), "w");
  if (!fds) return 102;
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return 103;
  const int listing = dirfd(dir);
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = std::atoi(entry->d_name);
    if (fd != listing && fd != fileno(fds)) std::fprintf(fds, "%d\n", fd);
  }
  closedir(dir);
  std::fclose(fds);

  const char* code = std::getenv("PROBE_EXIT");
  return code ? std::atoi(code) : 0;
}
