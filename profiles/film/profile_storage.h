#pragma once
// The film profile catalogue in "film_profiles_0.db" of the user's storage directory: one row
// per stored revision of a film profile, carrying the record's MessagePack blob, plus the
// per-instance assignments of profiles (`instance`) and their time keys (`time_keys`).
//
// A row is "actual" when its LUT container was readable at the last catalogue check; readers see
// actual rows only and, per profile, the highest revision. The choice list holds the published,
// video-enabled profiles in id order; get_ids, get_index and get_by_index all read that one list,
// so position i of get_ids is what get_by_index(i) returns, whoever wrote the file last.
//
// Every operation opens the file anew and holds this object's lock throughout. Readers never
// throw (502 not found, 400 any other failure); writers return Error 0, 504 on a read-only
// storage or 400, and each runs as one transaction, so a failure leaves the file as it was.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "profiles/film/expand_attributes.h"
#include "profiles/film/profile_info.h"

namespace SQLite {
class Database;
}

namespace velumbra::platform::film {

class ProfileStorage {
 public:
  static constexpr const char* kFileName = "film_profiles_0.db";

  // A writable storage brings the schema up to date and runs the catalogue check: each row
  // becomes actual exactly when its profile's LUT container is readable, records without expand
  // settings take them from the container, and the choice list is renumbered. A read-only one
  // never creates or changes the file. Failures are logged; the object stays usable.
  ProfileStorage(const std::string& dir, bool read_only);
  ProfileStorage(const std::string& dir, bool read_only, ExpandReader expand_reader);
  ProfileStorage(const ProfileStorage&) = delete;
  ProfileStorage& operator=(const ProfileStorage&) = delete;

  bool is_read_only() const { return read_only_; }
  const std::string& get_db_path() const { return db_path_; }
  // LUT container paths leading outside this folder are treated as missing profiles.
  const std::string& get_luts_dir() const { return luts_dir_; }

  // Ids of the choice list, in its order. The bound is not applied: every caller passes -1.
  std::vector<std::string> get_ids(int min_db_version) const;
  // Position of the profile in the choice list, or -1 when it is not listed.
  int get_index(const velumbra::film::ProfileInfo& profile) const;
  Expected<velumbra::film::ProfileInfo> get_by_id(const std::string& id, int min_db_version) const;
  Expected<velumbra::film::ProfileInfo> get_by_hash(uint64_t hash, int min_db_version) const;
  // The record at that position of the choice list.
  Expected<velumbra::film::ProfileInfo> get_by_index(int index, int min_db_version) const;

  // Stores the record as a new actual revision, replacing its older revisions, and renumbers the
  // choice list. Nothing is written when the stored highest revision is at least as new, of the
  // current row format and equally published, unless `force`.
  Error add(const velumbra::film::ProfileInfo& profile, bool force);

  // Assigns one profile to an instance id, replacing the earlier assignment.
  Error set_for(int32_t instance_id, const velumbra::film::ProfileInfo& profile);
  // Assigns a profile to an instance id at a time key (see time_key.h).
  Error set_at(int32_t instance_id, double time, const velumbra::film::ProfileInfo& profile);
  Expected<velumbra::film::ProfileInfo> get_for(int32_t instance_id) const;
  // Only the exact time key matches.
  Expected<velumbra::film::ProfileInfo> get_at(int32_t instance_id, double time) const;
  std::vector<double> get_keys(int32_t instance_id) const;
  Error delete_for(int32_t instance_id);
  Error delete_keys(int32_t instance_id);
  // Stamps the instance's assignment and time keys with the clock.
  Error make_keys_updated(int32_t instance_id);
  // The newest row time of the catalogue, or the clock when it is empty.
  int64_t get_last_update() const;
  // Whether the catalogue changed after the instance's assignment or time keys were stamped.
  bool need_keys_update(int32_t instance_id) const;

 private:
  struct ListedRow;

  void check_profiles();
  std::vector<ListedRow> list_profiles(SQLite::Database& db) const;
  void renumber(SQLite::Database& db) const;
  Error unsafe_add(SQLite::Database& db, const velumbra::film::ProfileInfo& profile, bool force);
  Expected<velumbra::film::ProfileInfo> unsafe_get_by_hash(SQLite::Database& db, uint64_t hash,
                                                          int min_db_version) const;
  Expected<velumbra::film::ProfileInfo> read_assigned(const char* sql, int32_t instance_id,
                                                      std::optional<uint64_t> key) const;
  template <typename Body>
  Error write(Body&& body);

  const bool read_only_;
  const std::string dir_;
  const std::string db_path_;
  const std::string luts_dir_;
  const bool video_only_ = true;
  const ExpandReader expand_reader_;
  mutable std::mutex mutex_;
};

}  // namespace velumbra::platform::film
