#pragma once
// File-system checks, directory creation and path-name helpers.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "core/error.h"

namespace velumbra {

namespace platform {
// access(2); failure is Error 505.
Error access(const std::string& path, int mode);
// mkdir -p with mode 0700; failure is Error 505.
Error create_directories(const std::string& path);
FILE* fopen(const std::string& path, const std::string& mode);
// The current user's entry of the password database; empty strings when it has none. The full
// name is the first field of the GECOS entry, else the login.
struct UserAccount {
  std::string login;
  std::string full_name;
  std::string home;
};
UserAccount user_account();
// The user storage folder of an application: "$XDG_DATA_HOME/<application_id>" when
// XDG_DATA_HOME is an absolute path, else "<home>/.local/share/<application_id>" with $HOME when
// it is absolute and the password database's home folder otherwise ("/.local/share/..." when no
// home folder is known). Error 505 when the id is not one plain folder name. Creates nothing.
Expected<std::string> user_storage_dir(const std::string& application_id);
}  // namespace platform

namespace file {
// 0 on success, -1 on failure (also for an empty path or one of PATH_MAX characters or more); a
// folder created meanwhile by someone else is success.
int mkdir_p(const char* path, unsigned short mode);
std::string last_component(const std::string& path);
std::string deleting_extension(const std::string& path);
// Copies the bytes of `from` over `to`; true when both streams are sound afterwards. Never
// truncates `to` when `from` cannot be opened; an empty `from` gives an empty `to` and true.
bool copy_file(const char* from, const char* to);
// Writes every one of `size` bytes to `fd`, again after an interruption; false, with errno set,
// when the system takes no more.
bool write_all(int fd, const void* data, size_t size);
// Writes `bytes` to a new private file (mode 0600) in the folder of `path`, flushes it to disk and
// renames it over `path`, so that readers see the old file or the new one, never a half-written
// one. Error 502 "file %s could not be opened or found" when no file can be made there; Error 504
// with the path and the system's reason when writing or renaming fails. No temporary is left.
Error write_atomically(const std::string& path, std::span<const uint8_t> bytes);
Error write_atomically(const std::string& path, std::string_view text);
// Removes what write_atomically calls on `path` left behind when their process was killed before
// the rename: this user's regular files in the folder of `path` named like its temporaries (its
// name, a dot and six letters or digits). Only for a caller holding a lock that every writer of
// `path` holds while it writes: it would remove the temporary of a writer at work. Returns how
// many it removed.
int remove_stale_temporaries(const std::string& path);

// The errors of the files the stores keep: 502 "file <path> could not be opened or found", and
// 504 "file <path> could not be <what>: <the system's reason for error_number>".
Error open_error(const std::string& path);
Error io_error(const std::string& path, const char* what, int error_number);
}  // namespace file

// Without leading and trailing blanks, tabs, line feeds, vertical tabs and carriage returns.
std::string_view trim(std::string_view text);

// min + rand() % (max - min + 1), seeded once per process.
int random(int min, int max);

namespace url {
std::string encode(const std::string& text);
std::string decode(const std::string& text);
char from_hex(char c);
}  // namespace url

}  // namespace velumbra
