#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/file.h"

namespace velumbra::platform {

namespace {

Error refused(const std::string& what, const char* reason) {
  return Error(CommonError::access_error, message_string("%s: %s", what.c_str(), reason));
}

}  // namespace

Expected<PrivateFile> create_private_file(const std::string& folder, const std::function<std::string(int)>& name_for,
                                          int attempts) {
  const std::string in_folder = "folder " + folder;
  // What stands in the way of a missing folder (a file, a link) is named by the open below.
  const bool made = file::mkdir_p(folder.c_str(), 0700) == 0;
  // The folder is opened once and every name made inside that descriptor, so a link put in place
  // of the folder later changes nothing.
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir) {
    const int error_number = errno;
    struct stat found{};
    const bool exists = ::lstat(folder.c_str(), &found) == 0;
    const char* reason = exists && S_ISLNK(found.st_mode)  ? "is a symbolic link"
                         : exists && !S_ISDIR(found.st_mode) ? "is not a folder"
                         : !made && !exists              ? "could not be created"
                                                         : std::strerror(error_number);
    return std::unexpected(refused(in_folder, reason));
  }
  struct stat info{};
  if (::fstat(dir.get(), &info) != 0) return std::unexpected(refused(in_folder, std::strerror(errno)));
  if (info.st_uid != ::geteuid()) return std::unexpected(refused(in_folder, "belongs to another user"));
  if ((info.st_mode & 077) != 0 && ::fchmod(dir.get(), 0700) != 0)
    return std::unexpected(refused(in_folder, std::strerror(errno)));

  for (int attempt = 0; attempt < attempts; ++attempt) {
    const std::string name = name_for(attempt);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
      return std::unexpected(refused("file name \"" + name + "\" in " + in_folder, "is not a plain file name"));
    // O_EXCL never opens what exists, a dangling link included; O_NOFOLLOW says the same for links.
    UniqueFd fd(::openat(dir.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
    if (fd) return PrivateFile{folder + "/" + name, std::move(fd)};
    if (errno != EEXIST) return std::unexpected(refused("file " + folder + "/" + name, std::strerror(errno)));
  }
  return std::unexpected(
      refused(in_folder, message_string("every one of %d new names is taken already", attempts).c_str()));
}

}  // namespace velumbra::platform
