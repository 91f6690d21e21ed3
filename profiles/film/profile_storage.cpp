#include "profiles/film/profile_storage.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <SQLiteCpp/VariadicBind.h>

#include "core/file.h"
#include "core/log.h"
#include "core/string_hash.h"
#include "profiles/film/profile_schema.h"
#include "profiles/film/time_key.h"
#include "profiles/records/message_pack.h"
#include "profiles/storage/catalogue_file.h"
#include "profiles/storage/database_version.h"
#include "profiles/storage/diagnostics.h"
#include "profiles/storage/lut_folder.h"

namespace velumbra::platform::film {

using velumbra::film::ProfileInfo;

namespace {

constexpr const char* kName = "film::ProfileStorage";
constexpr const char* kNotFound = "Film profile has not been found...";
constexpr const char* kReadOnly = "Profile db is read only";

// The choice list: per profile its actual row of highest revision (what get_by_hash returns),
// kept when published and, for a video-only storage, video-enabled; in id order.
constexpr const char* kListing =
    "SELECT \"index\", id, hash, db_version, data FROM profiles AS p "
    "WHERE is_actual = 1 AND db_version >= -1 AND is_published = 1 "
    "AND (?1 = 0 OR is_video_enabled = 1) "
    "AND NOT EXISTS (SELECT 1 FROM profiles AS q "
    "WHERE q.hash = p.hash AND q.is_actual = 1 AND q.revision > p.revision) "
    "ORDER BY id, \"index\"";

// SQLite holds unsigned 64-bit values as the same bits of a signed integer.
int64_t as_column(uint64_t value) { return static_cast<int64_t>(value); }
uint64_t from_column(int64_t value) { return static_cast<uint64_t>(value); }

int64_t clock_seconds() { return static_cast<int64_t>(std::time(nullptr)); }

Error not_found() { return Error(CommonError::file_not_found, kNotFound); }

}  // namespace

struct ProfileStorage::ListedRow {
  int64_t index = 0;
  std::string id;
  uint64_t hash = 0;
  int32_t db_version = 0;
  ProfileInfo record;
};

ProfileStorage::ProfileStorage(const std::string& dir, bool read_only)
    : ProfileStorage(dir, read_only, read_container_expand) {}

ProfileStorage::ProfileStorage(const std::string& dir, bool read_only, ExpandReader expand_reader)
    : read_only_(read_only),
      dir_(dir),
      db_path_(dir + "/" + kFileName),
      luts_dir_(dir + "/LUTs/film"),
      expand_reader_(std::move(expand_reader)) {
  // A missing folder is a fresh user's normal state: it is created when something is first written.
  if (std::filesystem::exists(dir_) && platform::access(dir_, R_OK)) {
    storage::log_error(kName, std::string("storage container dir is not readable ") + dir_);
  }
  if (read_only_) return;
  std::lock_guard lock(mutex_);
  // Every writable storage brings its own file up to the schema (cheap when it is already
  // there): a once-per-process flag would leave a second storage directory's file without tables.
  try {
    auto db = storage::open_catalogue(db_path_, false);
    storage::synchronise_schema(*db, schema_tables(), schema_indices());
  } catch (const std::exception& e) {
    storage::log_sync_error(kName, e, db_path_);
    return;
  }
  check_profiles();
}

// 502 when no actual row matches or its container lies outside the LUT folder, 400 (logged) when
// its blob does not decode. SQLite failures propagate.
Expected<ProfileInfo> ProfileStorage::unsafe_get_by_hash(SQLite::Database& db, uint64_t hash,
                                                         int min_db_version) const {
  SQLite::Statement query(db,
                          "SELECT id, data FROM profiles WHERE hash = ? AND is_actual = 1 AND "
                          "db_version >= ? ORDER BY revision DESC LIMIT 1");
  SQLite::bind(query, as_column(hash), min_db_version);
  if (!query.executeStep()) return std::unexpected(not_found());
  try {
    const ProfileInfo profile = storage::decode_row<ProfileInfo>(
        query.getColumn(1), "film profile " + query.getColumn(0).getString());
    if (!storage::LutFolder(luts_dir_).admits(profile, kName, db_path_)) {
      return std::unexpected(not_found());
    }
    return profile;
  } catch (const std::exception& e) {
    const std::string text = storage::failure_text(e, db_path_);
    storage::log_error(kName, text);
    return std::unexpected(Error(CommonError::exception, text));
  }
}

std::vector<ProfileStorage::ListedRow> ProfileStorage::list_profiles(SQLite::Database& db) const {
  std::vector<ListedRow> rows;
  const storage::LutFolder folder(luts_dir_);
  SQLite::Statement query(db, kListing);
  query.bind(1, video_only_ ? 1 : 0);
  while (query.executeStep()) {
    ListedRow row;
    row.index = query.getColumn(0).getInt64();
    row.id = query.getColumn(1).getString();
    row.hash = from_column(query.getColumn(2).getInt64());
    row.db_version = query.getColumn(3).getInt();
    // A row that cannot be shown is left out of the list, so positions stay consistent.
    try {
      row.record = storage::decode_row<ProfileInfo>(query.getColumn(4), "film profile " + row.id);
    } catch (const std::exception& e) {
      storage::log_error(kName, "skipped " + storage::failure_text(e, db_path_));
      continue;
    }
    if (!folder.admits(row.record, kName, db_path_)) continue;
    rows.push_back(std::move(row));
  }
  return rows;
}

void ProfileStorage::renumber(SQLite::Database& db) const {
  SQLite::Statement update(db, "UPDATE profiles SET ordered_index = ? WHERE \"index\" = ?");
  int position = 0;
  for (const ListedRow& row : list_profiles(db)) {
    SQLite::bind(update, position++, row.index);
    update.exec();
    update.reset();
  }
}

void ProfileStorage::check_profiles() {
  try {
    auto db = storage::open_catalogue(db_path_, false);
    std::vector<std::pair<int64_t, uint64_t>> rows;  // index, hash
    SQLite::Statement all(*db, "SELECT \"index\", hash FROM profiles ORDER BY id, \"index\"");
    while (all.executeStep()) {
      rows.emplace_back(all.getColumn(0).getInt64(), from_column(all.getColumn(1).getInt64()));
    }
    if (rows.empty()) return;

    // A profile is judged once, on its actual row of highest revision as the check found it, and
    // every row of it takes that verdict: the outcome does not depend on the order of the rows.
    // Records without expand settings take them from the container and are stored again.
    const auto judge = [&](uint64_t hash) {
      Expected<ProfileInfo> record = unsafe_get_by_hash(*db, hash, -1);
      const bool actual = record && !platform::access(record->local_path, R_OK);
      if (!actual || record->expand_mode >= 0) return actual;
      std::optional<ExpandAttributes> attributes;
      try {
        attributes = expand_reader_(record->local_path);
      } catch (const std::exception& e) {
        storage::log_error(kName, "LUT container " + record->local_path + ": " + e.what());
      }
      if (attributes) {
        record->expand_mode = attributes->mode;
        record->expand_impact = attributes->impact;
        unsafe_add(*db, *record, true);  // a failure leaves this profile's rows as they were
      }
      return actual;
    };
    SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
    SQLite::Statement mark(*db, "UPDATE profiles SET is_actual = ? WHERE \"index\" = ?");
    std::unordered_map<uint64_t, bool> verdicts;
    for (const auto& [index, hash] : rows) {
      auto [verdict, first] = verdicts.try_emplace(hash, false);
      if (first) verdict->second = judge(hash);
      SQLite::bind(mark, verdict->second ? 1 : 0, index);
      mark.exec();
      mark.reset();
    }
    transaction.commit();
  } catch (const std::exception& e) {
    storage::log_error(kName, std::string(e.what()) + " " + db_path_);
  }
  // The list is renumbered even when the check failed part-way.
  try {
    auto db = storage::open_catalogue(db_path_, false);
    SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
    renumber(*db);
    transaction.commit();
  } catch (const std::exception& e) {
    storage::log_error(kName, std::string(e.what()) + " " + db_path_);
  }
}

Error ProfileStorage::unsafe_add(SQLite::Database& db, const ProfileInfo& profile, bool force) {
  if (read_only_) return Error(CommonError::parse_error, kReadOnly);
  return storage::guarded(kName, db_path_, storage::LogFailures::all, [&] {
    const uint64_t hash = string_hash(profile.id);
    SQLite::Statement newest(db,
                             "SELECT revision, db_version, is_published FROM profiles "
                             "WHERE hash = ? AND is_actual = 1 ORDER BY revision DESC LIMIT 1");
    newest.bind(1, as_column(hash));
    if (!force && newest.executeStep() && profile.revision <= newest.getColumn(0).getInt() &&
        newest.getColumn(1).getInt() >= storage::kDatabaseVersion &&
        (newest.getColumn(2).getInt() != 0) == profile.is_published) {
      log::print(" **** film::ProfileStorage profile %s is actual", profile.id.c_str());
      return Error();
    }

    nlohmann::json value;
    profile.dump(value);
    const std::vector<uint8_t> blob = network::to_message_pack(value);

    // Deleting the older revisions and inserting the new one stand or fall together.
    storage::Savepoint savepoint(db, "film_profile_add");
    SQLite::Statement remove(db, "DELETE FROM profiles WHERE id = ? AND revision <= ?");
    SQLite::bind(remove, profile.id, profile.revision);
    remove.exec();
    SQLite::Statement insert(
        db,
        "INSERT INTO profiles (ordered_index, updated_at, id, caption, hash, revision, "
        "is_actual, data, db_version, is_published, is_video_enabled, is_photo_enabled, "
        "color_type, film_type) VALUES (0, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)");
    SQLite::bind(insert, clock_seconds(), profile.id, profile.caption, as_column(hash),
                 static_cast<int32_t>(static_cast<uint16_t>(profile.revision)));
    insert.bind(6, blob.data(), static_cast<int>(blob.size()));
    insert.bind(7, storage::kDatabaseVersion);
    insert.bind(8, profile.is_published ? 1 : 0);
    insert.bind(9, profile.is_video_enabled ? 1 : 0);
    insert.bind(10, profile.is_photo_enabled ? 1 : 0);
    insert.bind(11, static_cast<int32_t>(profile.color_type));
    insert.bind(12, static_cast<int32_t>(profile.film_type));
    insert.exec();
    renumber(db);
    savepoint.release();
    log::print(" **** film::ProfileStorage profile %s is updated", profile.id.c_str());
    return Error();
  });
}

Error ProfileStorage::add(const ProfileInfo& profile, bool force) {
  std::lock_guard lock(mutex_);
  if (read_only_) return Error(CommonError::parse_error, kReadOnly);
  return storage::guarded(kName, db_path_, storage::LogFailures::all, [&] {
    auto db = storage::open_catalogue(db_path_, false);
    SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
    if (Error error = unsafe_add(*db, profile, force)) return error;
    transaction.commit();
    return Error();
  });
}

Expected<ProfileInfo> ProfileStorage::get_by_hash(uint64_t hash, int min_db_version) const {
  std::lock_guard lock(mutex_);
  return storage::guarded(kName, db_path_, storage::LogFailures::all,
                          [&]() -> Expected<ProfileInfo> {
                            auto db = storage::open_catalogue(db_path_, read_only_);
                            if (!db) return std::unexpected(not_found());
                            return unsafe_get_by_hash(*db, hash, min_db_version);
                          });
}

Expected<ProfileInfo> ProfileStorage::get_by_id(const std::string& id, int min_db_version) const {
  return get_by_hash(string_hash(id), min_db_version);
}

Expected<ProfileInfo> ProfileStorage::get_by_index(int index, int min_db_version) const {
  std::lock_guard lock(mutex_);
  return storage::guarded(
      kName, db_path_, storage::LogFailures::all, [&]() -> Expected<ProfileInfo> {
        auto db = storage::open_catalogue(db_path_, read_only_);
        if (!db || index < 0) return std::unexpected(not_found());
        std::vector<ListedRow> rows = list_profiles(*db);
        if (static_cast<size_t>(index) >= rows.size()) return std::unexpected(not_found());
        ListedRow& row = rows[static_cast<size_t>(index)];
        if (row.db_version < min_db_version) return std::unexpected(not_found());
        return std::move(row.record);
      });
}

int ProfileStorage::get_index(const ProfileInfo& profile) const {
  const uint64_t hash = string_hash(profile.id);
  std::lock_guard lock(mutex_);
  try {
    auto db = storage::open_catalogue(db_path_, read_only_);
    if (!db) return -1;
    const std::vector<ListedRow> rows = list_profiles(*db);
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].hash == hash) return static_cast<int>(i);
    }
  } catch (const std::exception&) {
  }
  return -1;
}

std::vector<std::string> ProfileStorage::get_ids(int /*min_db_version*/) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> ids;
  try {
    auto db = storage::open_catalogue(db_path_, read_only_);
    if (!db) return ids;
    for (ListedRow& row : list_profiles(*db)) ids.push_back(std::move(row.id));
  } catch (const std::exception& e) {
    storage::log_error(kName, storage::failure_text(e, db_path_));
  } catch (...) {
    storage::log_unknown(kName);
  }
  return ids;
}

template <typename Body>
Error ProfileStorage::write(Body&& body) {
  if (read_only_) return Error(CommonError::parse_error, kReadOnly);
  std::lock_guard lock(mutex_);
  return storage::write_transaction(kName, db_path_, storage::LogFailures::all, body);
}

Error ProfileStorage::set_for(int32_t instance_id, const ProfileInfo& profile) {
  return write([&](SQLite::Database& db) {
    SQLite::Statement remove(db, "DELETE FROM instance WHERE instance_id = ?");
    remove.bind(1, instance_id);
    remove.exec();
    SQLite::Statement insert(
        db, "INSERT INTO instance (instance_id, updated_at, hash) VALUES (?, ?, ?)");
    SQLite::bind(insert, instance_id, clock_seconds(), as_column(string_hash(profile.id)));
    insert.exec();
  });
}

Error ProfileStorage::set_at(int32_t instance_id, double time, const ProfileInfo& profile) {
  const uint64_t key = time_key(time);
  return write([&](SQLite::Database& db) {
    SQLite::Statement remove(db, "DELETE FROM time_keys WHERE instance_id = ? AND time = ?");
    SQLite::bind(remove, instance_id, as_column(key));
    remove.exec();
    SQLite::Statement insert(
        db, "INSERT INTO time_keys (instance_id, updated_at, hash, time) VALUES (?, ?, ?, ?)");
    SQLite::bind(insert, instance_id, clock_seconds(), as_column(string_hash(profile.id)),
                 as_column(key));
    insert.exec();
  });
}

Error ProfileStorage::delete_for(int32_t instance_id) {
  return write([&](SQLite::Database& db) {
    SQLite::Statement remove(db, "DELETE FROM instance WHERE instance_id = ?");
    remove.bind(1, instance_id);
    remove.exec();
  });
}

Error ProfileStorage::delete_keys(int32_t instance_id) {
  return write([&](SQLite::Database& db) {
    SQLite::Statement remove(db, "DELETE FROM time_keys WHERE instance_id = ?");
    remove.bind(1, instance_id);
    remove.exec();
  });
}

Error ProfileStorage::make_keys_updated(int32_t instance_id) {
  return write([&](SQLite::Database& db) {
    for (const char* sql : {"UPDATE time_keys SET updated_at = ? WHERE instance_id = ?",
                            "UPDATE instance SET updated_at = ? WHERE instance_id = ?"}) {
      SQLite::Statement update(db, sql);
      SQLite::bind(update, clock_seconds(), instance_id);
      update.exec();
    }
  });
}

Expected<ProfileInfo> ProfileStorage::read_assigned(const char* sql, int32_t instance_id,
                                                    std::optional<uint64_t> key) const {
  std::lock_guard lock(mutex_);
  return storage::guarded(kName, db_path_, storage::LogFailures::all,
                          [&]() -> Expected<ProfileInfo> {
                            auto db = storage::open_catalogue(db_path_, read_only_);
                            if (!db) return std::unexpected(not_found());
                            SQLite::Statement query(*db, sql);
                            query.bind(1, instance_id);
                            if (key) query.bind(2, as_column(*key));
                            if (!query.executeStep()) return std::unexpected(not_found());
                            const uint64_t hash = from_column(query.getColumn(0).getInt64());
                            return unsafe_get_by_hash(*db, hash, -1);
                          });
}

Expected<ProfileInfo> ProfileStorage::get_for(int32_t instance_id) const {
  return read_assigned("SELECT hash FROM instance WHERE instance_id = ? LIMIT 1", instance_id,
                       std::nullopt);
}

Expected<ProfileInfo> ProfileStorage::get_at(int32_t instance_id, double time) const {
  return read_assigned("SELECT hash FROM time_keys WHERE instance_id = ? AND time = ? LIMIT 1",
                       instance_id, time_key(time));
}

std::vector<double> ProfileStorage::get_keys(int32_t instance_id) const {
  std::lock_guard lock(mutex_);
  std::vector<double> times;
  try {
    auto db = storage::open_catalogue(db_path_, read_only_);
    if (!db) return times;
    SQLite::Statement query(*db, "SELECT time FROM time_keys WHERE instance_id = ? ORDER BY time");
    query.bind(1, instance_id);
    while (query.executeStep()) {
      times.push_back(time_of_key(from_column(query.getColumn(0).getInt64())));
    }
  } catch (...) {
    // The times gathered so far are still the instance's.
  }
  return times;
}

namespace {

// The newest "updated_at" of a table's rows (of one instance when given), if there is a row.
std::optional<int64_t> newest_update(SQLite::Database& db, const char* sql,
                                     std::optional<int32_t> instance_id) {
  SQLite::Statement query(db, sql);
  if (instance_id) query.bind(1, *instance_id);
  if (!query.executeStep()) return std::nullopt;
  return query.getColumn(0).getInt64();
}

constexpr const char* kNewestProfile =
    "SELECT updated_at FROM profiles ORDER BY updated_at DESC LIMIT 1";
constexpr const char* kNewestInstance =
    "SELECT updated_at FROM instance WHERE instance_id = ? ORDER BY updated_at DESC LIMIT 1";
constexpr const char* kNewestKey =
    "SELECT updated_at FROM time_keys WHERE instance_id = ? ORDER BY updated_at DESC LIMIT 1";

}  // namespace

int64_t ProfileStorage::get_last_update() const {
  std::lock_guard lock(mutex_);
  try {
    auto db = storage::open_catalogue(db_path_, read_only_);
    if (db) {
      if (auto newest = newest_update(*db, kNewestProfile, std::nullopt)) return *newest;
    }
  } catch (...) {
  }
  return clock_seconds();
}

bool ProfileStorage::need_keys_update(int32_t instance_id) const {
  std::lock_guard lock(mutex_);
  try {
    auto db = storage::open_catalogue(db_path_, read_only_);
    if (!db) return false;
    const auto profile = newest_update(*db, kNewestProfile, std::nullopt);
    if (!profile) return false;
    const auto instance = newest_update(*db, kNewestInstance, instance_id);
    if (!instance) return false;
    if (*profile > *instance) return true;
    const auto key = newest_update(*db, kNewestKey, instance_id);
    return key && *profile > *key;
  } catch (...) {
    return false;
  }
}

}  // namespace velumbra::platform::film
