#pragma once
// The user of this machine on Linux and other POSIX systems: login and full name from the
// password database, a private storage folder under the XDG data folder, and the preference file
// in it (one MessagePack map of JSON values, rewritten whole).

#include <nlohmann/json.hpp>

#include <string>

#include "core/error.h"
#include "platform/preference_file.h"

namespace velumbra::platform {

namespace posix {

class UserHolder {
 public:
  // `app_id` names the storage folder "$XDG_DATA_HOME/<app_id>" (default
  // "~/.local/share/<app_id>"); it must be a single path component (std::invalid_argument
  // otherwise). A non-empty `previous_app_id` carries the preference file of that folder over
  // when this one has none. A read-only holder never creates or writes anything.
  UserHolder(const std::string& app_id, const std::string& previous_app_id, bool read_only);

  virtual const std::string& get_app_id() const { return app_id_; }
  virtual const std::string& get_id() const { return id_; }
  virtual const std::string& get_name() const { return name_; }
  virtual const std::string& get_storage_dir() const { return storage_dir_; }
  virtual const std::string& get_preference_path() const { return preference_path_; }

  // The value stored under `key`; null when the file, the key or a map is missing.
  virtual Expected<nlohmann::json> get_defaults(const std::string& key) const;
  // Stores `value` under `key` and rewrites the file. A file that cannot be decoded is logged
  // and replaced by a new map; a decodable document that is not a map is refused (504).
  virtual Error set_defaults(const nlohmann::json& value, const std::string& key);
  // Checks that the preference file can be read and decoded.
  virtual Error reload();

 protected:
  ~UserHolder() = default;

 private:
  Error ensure_storage_dir() const;
  Expected<preference::FileLock> lock_file(bool create) const;
  Expected<nlohmann::json> read_document(const preference::FileLock& file) const;
  void migrate_from(const std::string& previous_app_id);

  std::string app_id_;
  std::string id_;
  std::string name_;
  std::string storage_dir_;
  std::string preference_path_;
  bool read_only_;
};

}  // namespace posix

namespace impl {
// The platform's choice of user implementation, created by the facade.
class UserHolder final : public posix::UserHolder {
 public:
  using posix::UserHolder::UserHolder;
};
}  // namespace impl

}  // namespace velumbra::platform
