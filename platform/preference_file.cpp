#include "platform/preference_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/file.h"
#include "core/log.h"
#include "profiles/records/message_pack.h"

namespace velumbra::platform::preference {

namespace {

bool same_file(int fd, const std::string& path) {
  struct stat held{}, current{};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &current) == 0 &&
         held.st_dev == current.st_dev && held.st_ino == current.st_ino;
}

// Real preference values nest a few levels; a file nested far deeper is refused before it is built.
constexpr size_t kMaxNesting = 128;

}  // namespace

std::mutex& process_mutex() {
  static std::mutex mutex;
  return mutex;
}

Expected<FileLock> FileLock::acquire(const std::string& path, bool create) {
  for (;;) {
    // Non-blocking open: a FIFO planted at the path must not hang the host.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0);
    UniqueFd fd(::open(path.c_str(), flags, 0600));
    if (!fd) {
      if (errno == ENOENT && !create) return FileLock(UniqueFd());
      return std::unexpected(file::open_error(path));
    }
    while (::flock(fd.get(), LOCK_EX) != 0) {
      if (errno != EINTR) return std::unexpected(file::io_error(path, "locked", errno));
    }
    // A writer replaces the file by renaming a new one over it; when that happened while this
    // process waited, the lock it holds is on the old file, so it locks the current one instead.
    if (same_file(fd.get(), path)) return FileLock(std::move(fd));
  }
}

FileLock::~FileLock() {
  if (fd_) ::flock(fd_.get(), LOCK_UN);
}

Expected<std::vector<uint8_t>> read_bytes(const FileLock& file, const std::string& path) {
  std::vector<uint8_t> bytes;
  if (file.fd() < 0) return bytes;
  uint8_t chunk[16384];
  for (;;) {
    const ssize_t n = ::read(file.fd(), chunk, sizeof chunk);
    if (n == 0) return bytes;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(file::io_error(path, "read", errno));
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
}

Error write_bytes(const FileLock&, const std::string& path, std::span<const uint8_t> bytes) {
  if (const int removed = file::remove_stale_temporaries(path))
    log::print("Removed %d temporaries of preference file %s left by writers that did not finish", removed,
               path.c_str());
  return file::write_atomically(path, bytes);
}

nlohmann::json decode(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return nullptr;
  if (network::nests_deeper_than(bytes, kMaxNesting))
    throw nlohmann::json::parse_error::create(
        113, 0, message_string("MessagePack nests deeper than %zu levels", kMaxNesting), nullptr);
  return nlohmann::json::from_msgpack(bytes, /*strict=*/true, /*allow_exceptions=*/true);
}

}  // namespace velumbra::platform::preference
