#pragma once
// The preference file on disk: exclusive access shared with other processes and reading its
// bytes (writers replace it whole with file::write_atomically). Callers hold the process-wide
// preference mutex around all of it (lock order: that mutex, then the file lock).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/unique_fd.h"

namespace velumbra::platform::preference {

// Serialises the preference accesses of every holder of the process.
std::mutex& process_mutex();

// An exclusive advisory lock (flock) on the preference file, released when destroyed.
class FileLock {
 public:
  // With `create` a missing file is created empty (mode 0600), so that even the first write is
  // serialised between processes; without it a missing file gives a lock that holds no file.
  static Expected<FileLock> acquire(const std::string& path, bool create);

  FileLock(FileLock&&) = default;
  FileLock& operator=(FileLock&&) = default;
  ~FileLock();

  // The locked file, or -1 when there is none.
  int fd() const { return fd_.get(); }

 private:
  explicit FileLock(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

// The whole content of the locked file; empty when there is no file.
Expected<std::vector<uint8_t>> read_bytes(const FileLock& file, const std::string& path);

// Replaces the locked file with `bytes` (file::write_atomically), first removing the temporaries
// that writers killed before their rename left beside it: a writer holds the lock as long as its
// temporary exists, so any found under the lock is stale.
Error write_bytes(const FileLock& file, const std::string& path, std::span<const uint8_t> bytes);

// The one MessagePack document of `bytes` (null for no bytes); throws nlohmann::json::exception
// when the bytes are not exactly one valid document or nest deeper than any preference does.
nlohmann::json decode(const std::vector<uint8_t>& bytes);

}  // namespace velumbra::platform::preference
