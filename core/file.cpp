#include "core/file.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "core/unique_fd.h"

namespace velumbra {

namespace platform {

Error access(const std::string& path, int mode) {
  if (::access(path.c_str(), mode) != 0)
    return Error(CommonError::access_error,
                 error_string("File %s could not be found or has no certain permissions", path.c_str()));
  return Error();
}

Error create_directories(const std::string& path) {
  if (file::mkdir_p(path.c_str(), 0700) != 0)
    return Error(CommonError::access_error,
                 error_string("Directory %s could not be found or user has no certain permissions",
                              path.c_str()));
  return Error();
}

FILE* fopen(const std::string& path, const std::string& mode) {
  return std::fopen(path.c_str(), mode.c_str());
}

namespace {

std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool names_one_folder(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

UserAccount user_account() {
  UserAccount account;
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 4096);
  passwd entry{};
  passwd* found = nullptr;
  int status;
  while ((status = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
    buffer.resize(buffer.size() * 2);
  if (status != 0 || !found) return account;
  account.login = entry.pw_name ? entry.pw_name : "";
  // The full name is the first comma-separated field of the GECOS entry.
  const std::string gecos = entry.pw_gecos ? entry.pw_gecos : "";
  account.full_name = gecos.substr(0, gecos.find(','));
  if (account.full_name.empty()) account.full_name = account.login;
  account.home = entry.pw_dir ? entry.pw_dir : "";
  return account;
}

Expected<std::string> user_storage_dir(const std::string& application_id) {
  if (!names_one_folder(application_id))
    return std::unexpected(Error(CommonError::access_error,
                                 error_string("Application id \"%s\" cannot name a storage folder",
                                              application_id.c_str())));
  // A relative path would make the folder depend on the host's working folder; the XDG rules
  // ignore such values.
  if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home && data_home[0] == '/')
    return without_trailing_slashes(data_home) + "/" + application_id;
  const char* variable = std::getenv("HOME");
  std::string home = variable && variable[0] == '/' ? variable : user_account().home;
  // With no home folder known the folder lies below the root, where an ordinary user can create
  // nothing: the store then fails on its first use, while the plug-in still loads and renders.
  if (home.empty() || home[0] != '/') home.clear();
  return without_trailing_slashes(home) + "/.local/share/" + application_id;
}

}  // namespace platform

namespace file {

namespace {

enum class Kind { missing, directory, other };

Kind kind_of(const std::string& path) {
  struct stat info{};
  if (::stat(path.c_str(), &info) != 0) return Kind::missing;
  return S_ISDIR(info.st_mode) ? Kind::directory : Kind::other;
}

// Creates one directory; losing the race to another thread or process that creates the same
// directory at the same moment still leaves the directory there, which is all the caller asked.
bool make_directory(const std::string& path, unsigned short mode) {
  switch (kind_of(path)) {
    case Kind::directory: return true;
    case Kind::other: return false;
    case Kind::missing: break;
  }
  if (::mkdir(path.c_str(), mode) == 0) return true;
  return errno == EEXIST && kind_of(path) == Kind::directory;
}

}  // namespace

int mkdir_p(const char* path, unsigned short mode) {
  std::string copy = path ? path : "";
  // PATH_MAX counts the closing NUL; the system refuses anything longer anyway.
  if (copy.empty() || copy.size() >= PATH_MAX) return -1;
  if (copy.size() > 1 && copy.back() == '/') copy.pop_back();
  if (kind_of(copy) == Kind::directory) return 0;

  for (size_t slash = copy.find('/', 1); slash != std::string::npos; slash = copy.find('/', slash + 1)) {
    if (!make_directory(copy.substr(0, slash), mode)) return -1;
  }
  return make_directory(copy, mode) ? 0 : -1;
}

std::string last_component(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string deleting_extension(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

bool copy_file(const char* from, const char* to) {
  // The source is opened first, so a missing source leaves the destination as it was.
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  // Truncating the destination would empty a source that is the same file.
  std::error_code ignored;
  if (std::filesystem::equivalent(from, to, ignored)) return true;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  // Streaming an empty buffer sets failbit on `out` although nothing went wrong; an empty
  // source is a valid copy, so only a source with data goes through the stream copy.
  if (in.peek() != std::ifstream::traits_type::eof()) out << in.rdbuf();
  out.flush();
  return !in.bad() && !out.fail();
}

Error open_error(const std::string& path) {
  return Error(CommonError::file_not_found,
               error_string("file %s could not be opened or found", path.c_str()));
}

Error io_error(const std::string& path, const char* what, int error_number) {
  return Error(CommonError::parse_error, error_string("file %s could not be %s: %s", path.c_str(),
                                                      what, std::strerror(error_number)));
}

namespace {

// What mkostemp turns into six letters and digits: the temporaries of a file are its name, a dot and
// those six characters.
constexpr std::string_view temporary_suffix = ".XXXXXX";

bool is_temporary_of(const std::string& name, const std::string& file_name) {
  if (name.size() != file_name.size() + temporary_suffix.size() || !name.starts_with(file_name + '.')) return false;
  return std::all_of(name.end() - 6, name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

int remove_stale_temporaries(const std::string& path) {
  const std::filesystem::path target(path);
  const std::string file_name = target.filename().string();
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  int removed = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& entry = it->path();
    if (!is_temporary_of(entry.filename().string(), file_name)) continue;
    // Only files this user made: a folder, a link or another user's file of that name is not a
    // temporary of ours.
    struct stat info{};
    if (::lstat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
    if (::unlink(entry.c_str()) == 0) ++removed;
  }
  return removed;
}

bool write_all(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

Error write_atomically(const std::string& path, std::span<const uint8_t> bytes) {
  std::string temporary = path + std::string(temporary_suffix);
  UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd) return open_error(path);

  auto fail = [&](const char* what) {
    const int error_number = errno;
    fd.reset();
    ::unlink(temporary.c_str());
    return io_error(path, what, error_number);
  };
  if (!write_all(fd.get(), bytes.data(), bytes.size())) return fail("written");
  // Without the flush a crash after the rename could leave an empty file in place of both.
  if (::fsync(fd.get()) != 0) return fail("written");
  if (!fd.close()) return fail("written");
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("replaced");
  return Error();
}

Error write_atomically(const std::string& path, std::string_view text) {
  return write_atomically(
      path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace file

std::string_view trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\v\r";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

int random(int min, int max) {
  static std::once_flag seeded;
  std::call_once(seeded, [] { std::srand(static_cast<unsigned>(std::time(nullptr))); });
  return min + std::rand() % (max - min + 1);
}

namespace url {

std::string encode(const std::string& text) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
  }
  return out;
}

std::string decode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // A "%" without two characters after it is dropped; what follows is kept.
      if (text.size() - i > 2) {
        out += static_cast<char>((from_hex(text[i + 1]) << 4) | from_hex(text[i + 2]));
        i += 2;
      }
    } else {
      out += c;
    }
  }
  return out;
}

char from_hex(char c) {
  if (c >= '0' && c <= '9') return static_cast<char>(c - '0');
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)) - 87);
}

}  // namespace url

}  // namespace velumbra
