/*
 * Reads whole files together with a size and time stamp, and replaces files through a temporary
 * one that is renamed over the target.
 */
#include "src/vlmxmpcpp/lut_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velumbra::lut_files {

namespace {

Stamp stamp_of(const struct stat& info) {
  // Seconds and nanoseconds are joined into one count: 2 s and 5 ns give 2000000005.
  return {static_cast<uint64_t>(info.st_size),
          static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

// Owns a file descriptor and closes it once, on destruction or earlier through close().
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { close(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int close() {
    const int result = fd_ >= 0 ? ::close(fd_) : 0;
    // Forgetting the number keeps the destructor from closing it again, when it might already
    // belong to another open file.
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

}  // namespace

std::optional<Stamp> stamp(const std::string& path) {
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return stamp_of(info);
}

std::optional<Contents> read(const std::string& path) {
  // O_NONBLOCK: a FIFO planted at the path must not hang the open; regular files ignore it.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  // Queries the open descriptor and not the path, so the stamp belongs to the file being read even
  // if another is renamed into place meanwhile.
  struct stat info{};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  Contents contents{{}, stamp_of(info)};
  contents.bytes.reserve(info.st_size);
  char chunk[1 << 16];
  for (ssize_t n; (n = ::read(fd.get(), chunk, sizeof chunk)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    contents.bytes.append(chunk, n);
  }
  return contents;
}

Error write_atomically(const std::string& path, std::string_view bytes) {
  // Lies in the target's folder because rename cannot cross file systems; mkstemp replaces the six
  // X in place.
  std::string temporary = path + ".tmp.XXXXXX";
  Descriptor fd(::mkstemp(temporary.data()));
  auto fail = [&](const char* what) {
    // Copied first, since close and unlink may overwrite errno.
    const std::string reason = std::strerror(errno);
    if (fd.valid()) {
      fd.close();
      ::unlink(temporary.c_str());
    }
    return Error(CommonError::parse_error,
                 error_string("file %s could not be %s: %s", path.c_str(), what, reason.c_str()));
  };
  if (!fd.valid()) return fail("created");
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("written");
    }
    // A write may take fewer bytes than asked: if 6 of 10 go out, the next round sends the 4 from
    // offset 6.
    done += n;
  }
  // Closed before the rename because close can still report a failed write.
  if (fd.close() != 0) {
    ::unlink(temporary.c_str());
    return Error(CommonError::parse_error, error_string("file %s could not be written: %s", path.c_str(),
                                                        std::strerror(errno)));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temporary.c_str());
    return Error(CommonError::parse_error,
                 error_string("file %s could not be replaced: %s", path.c_str(), reason.c_str()));
  }
  return {};
}

}  // namespace velumbra::lut_files
