#include "platform/preference_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace velumbra::platform::preference {

namespace {

Error open_error(const std::string& path) {
  return Error(CommonError::file_not_found,
               error_string("file %s could not be opened or found", path.c_str()));
}

Error io_error(const char* what, const std::string& path, int error_number) {
  return Error(CommonError::parse_error,
               error_string("file %s could not be %s: %s", path.c_str(), what, std::strerror(error_number)));
}

bool same_file(int fd, const std::string& path) {
  struct stat held{}, current{};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &current) == 0 &&
         held.st_dev == current.st_dev && held.st_ino == current.st_ino;
}

// nlohmann's MessagePack reader descends once per nested array or map, so a file nested deep
// enough would run the host's stack out. This first pass only counts the nesting: it stops the
// reader at the limit and builds nothing. Real preference values nest a few levels.
constexpr size_t kMaxNesting = 128;

class NestingCheck final : public nlohmann::json::json_sax_t {
 public:
  bool too_deep() const { return too_deep_; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  // The decoding proper reports the error with its own text.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool enter() {
    if (++depth_ <= kMaxNesting) return true;
    too_deep_ = true;
    return false;
  }
  bool leave() {
    --depth_;
    return true;
  }

  size_t depth_ = 0;
  bool too_deep_ = false;
};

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
      return std::unexpected(open_error(path));
    }
    while (::flock(fd.get(), LOCK_EX) != 0) {
      if (errno != EINTR) return std::unexpected(io_error("locked", path, errno));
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
      return std::unexpected(io_error("read", path, errno));
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
}

nlohmann::json decode(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return nullptr;
  NestingCheck check;
  nlohmann::json::sax_parse(bytes, &check, nlohmann::json::input_format_t::msgpack, /*strict=*/true);
  if (check.too_deep())
    throw nlohmann::json::parse_error::create(
        113, 0, message_string("MessagePack nests deeper than %zu levels", kMaxNesting), nullptr);
  return nlohmann::json::from_msgpack(bytes, /*strict=*/true, /*allow_exceptions=*/true);
}

}  // namespace velumbra::platform::preference
