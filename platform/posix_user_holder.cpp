#include "platform/posix_user_holder.h"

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

}  // namespace

UserHolder::UserHolder(const std::string& app_id, const std::string& previous_app_id, bool read_only)
    : app_id_(app_id), read_only_(read_only) {
  auto storage_dir = platform::user_storage_dir(app_id);
  if (!storage_dir) throw std::invalid_argument(storage_dir.error().message());
  const UserAccount account = user_account();
  id_ = account.login;
  name_ = account.full_name;
  storage_dir_ = std::move(*storage_dir);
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
    return preference::write_bytes(*file, preference_path_, encoded);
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
  const auto old_dir = platform::user_storage_dir(previous_app_id);
  if (!old_dir) return;
  const std::string old_path = *old_dir + "/" + preference_file_name;
  if (::access(old_path.c_str(), R_OK) != 0) return;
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
    if (Error error = preference::write_bytes(*new_file, preference_path_, encoded))
      log::error(true, "Preferences of %s could not be carried over: %s", previous_app_id.c_str(),
                 error.message().c_str());
  } catch (const std::exception& e) {
    // A migration is a convenience: an unreadable old file leaves the new store empty.
    log::error(true, "Preference file %s could not be carried over: %s", old_path.c_str(), e.what());
  }
}

}  // namespace velumbra::platform::posix
