#pragma once
// The camera catalogue (vendors, models, formats and camera profiles) in "camera_profile_0.db" of
// the user's storage directory. Other applications fill the file; the plug-in opens it read-only.
// Every operation opens the file anew and holds this object's lock throughout. Readers never
// throw: list readers log a failure and return an empty list, single readers return the record
// or an Error (502 not found, 400 any other failure). Writers return Error 0, 504 on a read-only
// storage or 400, and change nothing when they fail.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/error.h"
#include "profiles/camera/catalogue.h"
#include "profiles/camera/profile_info.h"

namespace SQLite {
class Database;
}

namespace velumbra::platform::camera {

class ProfileStorage {
 public:
  static constexpr const char* kFileName = "camera_profile_0.db";

  // A writable storage brings the file's schema up to date and fills the hash of rows written
  // without one; a read-only one never creates or changes the file. Failures are logged; the
  // object stays usable either way.
  ProfileStorage(const std::string& dir, bool read_only);
  ProfileStorage(const ProfileStorage&) = delete;
  ProfileStorage& operator=(const ProfileStorage&) = delete;

  bool is_read_only() const { return read_only_; }
  const std::string& get_db_path() const { return db_path_; }
  // Profiles whose LUT container path leads outside this folder are treated as missing.
  const std::string& get_luts_dir() const { return luts_dir_; }

  // Published vendors by name.
  std::vector<velumbra::camera::Vendor> get_vendors() const;
  // Published models of a vendor by name.
  std::vector<velumbra::camera::Model> get_models(const std::string& vendor_id) const;
  // Ids of the published video-enabled profiles, by caption.
  std::vector<std::string> get_ids() const;
  // Published video-enabled profiles of a vendor and model, by caption.
  std::vector<velumbra::camera::ProfileInfo> get_list(const std::string& vendor_id,
                                                      const std::string& model_id,
                                                      int min_db_version) const;
  Expected<velumbra::camera::ProfileInfo> get_by_hash(uint64_t hash, int min_db_version) const;
  Expected<velumbra::camera::ProfileInfo> get_by_id(const std::string& id,
                                                    int min_db_version) const;
  Expected<velumbra::camera::ProfileInfo> get_by_format_id(const std::string& format_id,
                                                           int min_db_version) const;

  // Replaces vendors, models and formats (the first of several entries with one id wins),
  // unpublishes profiles whose format is gone and derives every published flag anew.
  Error update_references(const velumbra::camera::References& references);
  // Stores a profile, replacing one of the same id or of the same vendor, model and format, and
  // derives the published flags of its vendor (with its formats) and model. `force` is accepted
  // for the callers' sake and changes nothing.
  Error add(const velumbra::camera::ProfileInfo& profile, bool force);

 private:
  template <typename Record, typename... Values>
  std::vector<Record> read_list(const char* sql, const Values&... values) const;
  template <typename... Values>
  Expected<velumbra::camera::ProfileInfo> read_one(const char* not_found, const char* sql,
                                                   const Values&... values) const;
  void migrate_hashes();
  // A vendor and its formats are published exactly when the vendor has a published
  // video-enabled profile; a model when it has a published profile. An empty id means all.
  void update_is_published_vendors(SQLite::Database& db, bool flag, const std::string& vendor_id);
  void update_is_published_models(SQLite::Database& db, bool flag, const std::string& model_id);

  const bool read_only_;
  const std::string dir_;
  const std::string db_path_;
  const std::string luts_dir_;
  mutable std::mutex mutex_;
};

}  // namespace velumbra::platform::camera
