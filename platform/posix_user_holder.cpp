#include "platform/posix_user_holder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "core/file.h"
#include "core/log.h"
#include "platform/preference_file.h"

namespace velumbra::platform::posix {

namespace {

using nlohmann::json;

constexpr const char* preference_file_name = "preferences.json";

struct Account {
  std::string login;
  std::string full_name;
  std::string home;
};

Account current_account() {
  Account account;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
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

std::string without_trailing_slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The XDG base-directory rules: an absolute $XDG_DATA_HOME, else $HOME/.local/share, with the
// password database's home folder when $HOME is not an absolute path either.
std::string data_home(const Account& account) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return without_trailing_slashes(xdg);
  const char* home = std::getenv("HOME");
  const std::string base = home && home[0] == '/' ? home : account.home;
  return without_trailing_slashes(base) + "/.local/share";
}

bool names_one_folder(const std::string& app_id) {
  return !app_id.empty() && app_id != "." && app_id != ".." &&
         app_id.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

UserHolder::UserHolder(const std::string& app_id, const std::string& previous_app_id, bool read_only)
    : app_id_(app_id), read_only_(read_only) {
  if (!names_one_folder(app_id))
    throw std::invalid_argument(
        message_string("Application id \"%s\" cannot name a storage folder", app_id.c_str()));
  const Account account = current_account();
  id_ = account.login;
  name_ = account.full_name;
  data_home_ = data_home(account);
  storage_dir_ = data_home_ + "/" + app_id_;
  preference_path_ = storage_dir_ + "/" + preference_file_name;
  if (!previous_app_id.empty()) migrate_from(previous_app_id);
}

// Called with the process mutex held.
Error UserHolder::ensure_storage_dir() const {
  if (::access(storage_dir_.c_str(), R_OK) == 0) return Error();
  if (read_only_ || file::mkdir_p(storage_dir_.c_str(), 0700) != 0)
    return Error(CommonError::access_error,
                 error_string("dir %s could not be created", storage_dir_.c_str()));
  return Error();
}

// Called with the process mutex held. With `create` a missing file is created (empty), so the
// write that follows is serialised with other processes too.
Expected<preference::FileLock> UserHolder::lock_file(bool create) const {
  if (Error error = ensure_storage_dir()) return std::unexpected(error);
  return preference::FileLock::acquire(preference_path_, create);
}

// Decoding failures leave as the JSON library's exceptions.
Expected<json> UserHolder::read_document(const preference::FileLock& file) const {
  auto bytes = preference::read_bytes(file, preference_path_);
  if (!bytes) return std::unexpected(bytes.error());
  return preference::decode(*bytes);
}

Expected<json> UserHolder::get_defaults(const std::string& key) const {
  std::lock_guard lock(preference::process_mutex());
  try {
    auto file = lock_file(false);
    if (!file) return std::unexpected(file.error());
    auto document = read_document(*file);
    if (!document) return document;
    if (document->is_object()) {
      if (auto entry = document->find(key); entry != document->end()) return *entry;
    }
    return json();
  } catch (const std::exception& e) {
    return std::unexpected(Error(CommonError::parse_error, e.what()));
  }
}

Error UserHolder::set_defaults(const json& value, const std::string& key) {
  std::lock_guard lock(preference::process_mutex());
  try {
    auto file = lock_file(!read_only_);
    if (!file) return file.error();
    json document;
    try {
      auto read = read_document(*file);
      if (!read) return read.error();
      document = std::move(*read);
    } catch (const json::exception& e) {
      // Nothing of an undecodable file can be kept; refusing every write would lock the user
      // out of the store for good, so the file is replaced and the loss is logged.
      if (read_only_) throw;
      log::error(true, "Preference file %s could not be decoded and is replaced: %s",
                 preference_path_.c_str(), e.what());
    }
    document[key] = value;  // throws for a document that is not a map: refused, file untouched
    const std::vector<uint8_t> encoded = json::to_msgpack(document);
    if (read_only_) return Error();
    return file::write_atomically(preference_path_, encoded);
  } catch (const std::exception& e) {
    return Error(CommonError::parse_error, e.what());
  }
}

Error UserHolder::reload() {
  std::lock_guard lock(preference::process_mutex());
  try {
    auto file = lock_file(false);
    if (!file) return file.error();
    auto document = read_document(*file);
    return document ? Error() : document.error();
  } catch (const std::exception& e) {
    return Error(CommonError::parse_error, e.what());
  }
}

void UserHolder::migrate_from(const std::string& previous_app_id) {
  std::lock_guard lock(preference::process_mutex());
  if (::access(preference_path_.c_str(), R_OK) == 0) return;
  const std::string old_path = data_home_ + "/" + previous_app_id + "/" + preference_file_name;
  if (!names_one_folder(previous_app_id) || ::access(old_path.c_str(), R_OK) != 0) return;
  try {
    std::vector<uint8_t> encoded;
    {
      auto old_file = preference::FileLock::acquire(old_path, false);
      if (!old_file) return;
      auto bytes = preference::read_bytes(*old_file, old_path);
      if (!bytes || ensure_storage_dir()) return;
      encoded = json::to_msgpack(preference::decode(*bytes));
    }
    if (read_only_) return;
    auto new_file = preference::FileLock::acquire(preference_path_, true);
    if (!new_file) return;
    if (Error error = file::write_atomically(preference_path_, encoded))
      log::error(true, "Preferences of %s could not be carried over: %s", previous_app_id.c_str(),
                 error.message().c_str());
  } catch (const std::exception& e) {
    // A migration is a convenience: an unreadable old file leaves the new store empty.
    log::error(true, "Preference file %s could not be carried over: %s", old_path.c_str(), e.what());
  }
}

}  // namespace velumbra::platform::posix
