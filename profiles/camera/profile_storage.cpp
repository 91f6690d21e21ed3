/*
 * Keeps the camera catalogue in an SQLite file. Readers run one query for published rows and
 * decode the record from each row's blob; the columns beside it serve to filter and sort. Lists
 * share read_list, single lookups share read_one, and both drop profiles that the LUT folder check
 * refuses. Each writer works in one transaction that changes rows first and then derives the
 * published flags from the profiles, so the flag updates must come last. Constructing a writable
 * storage prepares the schema and fills missing hashes, which lookup by id depends on.
 */
#include "profiles/camera/profile_storage.h"

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <type_traits>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <SQLiteCpp/VariadicBind.h>

#include "core/file.h"
#include "core/string_hash.h"
#include "profiles/camera/profile_schema.h"
#include "profiles/camera/profile_tables.h"
#include "profiles/storage/catalogue_file.h"
#include "profiles/storage/database_version.h"
#include "profiles/storage/diagnostics.h"
#include "profiles/storage/lut_folder.h"

namespace velumbra::platform::camera {

using velumbra::camera::Format;
using velumbra::camera::Model;
using velumbra::camera::ProfileInfo;
using velumbra::camera::References;
using velumbra::camera::Vendor;

namespace {

constexpr const char* kName = "camera::ProfileStorage";
constexpr const char* kNotFound = "Camera profile has not been found...";
// The system's own text for this reader, kept as other components match it.
constexpr const char* kFormatNotFound = "Canera profile has not been found...";
constexpr const char* kReadOnly = "Profile db is read only";

// SQLite holds the hash's 64 bits as a signed integer.
int64_t column_hash(uint64_t hash) { return static_cast<int64_t>(hash); }

// Parameter numbers start at 1. The data pointer of an empty vector may be null, and SQLite then
// stores NULL instead of an empty blob.
void bind_blob(SQLite::Statement& statement, int index, const std::vector<uint8_t>& data) {
  statement.bind(index, data.data(), static_cast<int>(data.size()));
}

}  // namespace

ProfileStorage::ProfileStorage(const std::string& dir, bool read_only)
    : read_only_(read_only),
      dir_(dir),
      db_path_(dir + "/" + kFileName),
      luts_dir_(dir + "/LUTs/camera") {
  // A missing folder is a fresh user's normal state: it is created when something is first written.
  if (std::filesystem::exists(dir_) && platform::access(dir_, R_OK)) {
    storage::log_error(kName, std::string("storage container dir is not readable ") + dir_);
  }
  // Migration opens the file for writing, so a read-only storage must return before it.
  if (read_only_) return;
  migrate_hashes();
}

// Computes the hash from the id for rows that still hold 0, up to the database version this code
// knows; rows of newer versions are left alone. Exceptions end here in the log, so the constructor
// still completes.
void ProfileStorage::migrate_hashes() {
  std::lock_guard lock(mutex_);
  try {
    auto db = storage::open_catalogue(db_path_, false);
    // Done by every writable storage, not once per process, so that a second storage directory's
    // file gets its tables too. A file the schema cannot be brought up to is still migrated as
    // far as it goes; whatever is still wrong fails below and is logged there.
    try {
      storage::synchronise_schema(*db, schema_tables(), schema_indices());
    } catch (const std::exception& e) {
      storage::log_sync_error(kName, e, db_path_);
    }
    // Rows that a writer stored without their hash could not be found by id.
    SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
    // The immediate transaction takes the write lock before this query reads, so no other
    // connection can change the rows between the select and the updates.
    SQLite::Statement select(*db,
                             "SELECT id FROM profiles WHERE hash = 0 AND db_version <= ? "
                             "ORDER BY caption");
    select.bind(1, storage::kDatabaseVersion);
    SQLite::Statement update(*db, "UPDATE profiles SET hash = ? WHERE id = ?");
    while (select.executeStep()) {
      const std::string id = select.getColumn(0).getString();
      SQLite::bind(update, column_hash(string_hash(id)), id);
      update.exec();
      // SQLite refuses new bindings on a statement that has run and not been reset, so without
      // this the second row would fail.
      update.reset();
    }
    // Leaving the block before this point rolls back in the transaction's destructor: either all
    // the selected rows get their hash or none does.
    transaction.commit();
  } catch (const std::exception& e) {
    storage::log_error(kName, std::string(e.what()) + " " + db_path_);
  } catch (...) {
    storage::log_unknown(kName);
  }
}

// The query must yield the id in column 0 and the blob in column 1, and the values fill its
// placeholders in order. A row that fails to decode is skipped, whereas a failure of the query
// itself empties the result, so callers never get a list cut off halfway.
template <typename Record, typename... Values>
std::vector<Record> ProfileStorage::read_list(const char* sql, const Values&... values) const {
  // The mutex is not recursive, so the public readers leave locking to this function and must not
  // hold it themselves.
  std::lock_guard lock(mutex_);
  std::vector<Record> records;
  try {
    auto db = storage::open_catalogue(db_path_, read_only_);
    // Having no database counts as an empty catalogue, not as a failure.
    if (!db) return records;
    const storage::LutFolder folder(luts_dir_);
    SQLite::Statement query(*db, sql);
    SQLite::bind(query, values...);
    while (query.executeStep()) {
      // One bad row must not hide the others.
      try {
        // The column's id labels the row in messages, since the id inside the blob is unknown
        // until decoding succeeds.
        const std::string row = "row " + query.getColumn(0).getString();
        Record record = storage::decode_row<Record>(query.getColumn(1), row);
        // Vendors and models carry no LUT path, so the check is compiled for profiles alone.
        if constexpr (std::is_same_v<Record, ProfileInfo>) {
          if (!folder.admits(record, kName, db_path_)) continue;
        }
        records.push_back(std::move(record));
      } catch (const std::exception& e) {
        storage::log_error(kName, "skipped " + storage::failure_text(e, db_path_));
      }
    }
  } catch (const std::exception& e) {
    storage::log_error(kName, storage::failure_text(e, db_path_));
    records.clear();
  } catch (...) {
    storage::log_unknown(kName);
    records.clear();
  }
  return records;
}

// Runs a query of the same column layout as read_list, but takes the first row only. A missing
// database, an empty result and a profile refused by the folder check all reach the same not-found
// error. A row that cannot be decoded is not skipped here; its failure becomes the returned error.
template <typename... Values>
Expected<ProfileInfo> ProfileStorage::read_one(const char* not_found, const char* sql,
                                               const Values&... values) const {
  std::lock_guard lock(mutex_);
  return storage::guarded(
      kName, db_path_, storage::LogFailures::unknown_only, [&]() -> Expected<ProfileInfo> {
        auto db = storage::open_catalogue(db_path_, read_only_);
        if (db) {
          SQLite::Statement query(*db, sql);
          SQLite::bind(query, values...);
          if (query.executeStep()) {
            ProfileInfo profile = storage::decode_row<ProfileInfo>(
                query.getColumn(1), "camera profile " + query.getColumn(0).getString());
            if (storage::LutFolder(luts_dir_).admits(profile, kName, db_path_)) return profile;
          }
        }
        return std::unexpected(Error(CommonError::file_not_found, not_found));
      });
}

// Sorting by id after name keeps vendors of equal name in a stable order.
std::vector<Vendor> ProfileStorage::get_vendors() const {
  return read_list<Vendor>(
      "SELECT id, data FROM vendors WHERE is_published = 1 ORDER BY name, id");
}

std::vector<Model> ProfileStorage::get_models(const std::string& vendor_id) const {
  return read_list<Model>(
      "SELECT id, data FROM models WHERE is_published = 1 AND vendor_id = ? ORDER BY name, id",
      vendor_id);
}

// Whole profiles are decoded to obtain the ids, so rows that fail decoding or the folder check are
// missing here too. Unlike get_list, this applies no database version filter.
std::vector<std::string> ProfileStorage::get_ids() const {
  std::vector<std::string> ids;
  for (const ProfileInfo& profile : read_list<ProfileInfo>(
           "SELECT id, data FROM profiles WHERE is_published = 1 AND is_video_enabled = 1 "
           "ORDER BY caption, id")) {
    ids.push_back(profile.id);  // the id in the blob, not the column
  }
  return ids;
}

// A minimum of 1 hides a row left at the column's default db_version of 0, while -1 lets it
// through.
std::vector<ProfileInfo> ProfileStorage::get_list(const std::string& vendor_id,
                                                  const std::string& model_id,
                                                  int min_db_version) const {
  return read_list<ProfileInfo>(
      "SELECT id, data FROM profiles WHERE is_published = 1 AND vendor_id = ? AND model_id = ? "
      "AND is_video_enabled = 1 AND db_version >= ? ORDER BY caption, id",
      vendor_id, model_id, min_db_version);
}

// The hash is cast just as on writing, so one with all 64 bits set is sought as -1. Video support
// is not asked for: a published photo-only profile is found here although the lists omit it.
Expected<ProfileInfo> ProfileStorage::get_by_hash(uint64_t hash, int min_db_version) const {
  return read_one(kNotFound,
                  "SELECT id, data FROM profiles WHERE hash = ? AND is_published = 1 AND "
                  "db_version >= ? LIMIT 1",
                  column_hash(hash), min_db_version);
}

// The search goes by the hash column, so a row stored with hash 0 is not found until a writable
// storage has migrated it.
Expected<ProfileInfo> ProfileStorage::get_by_id(const std::string& id, int min_db_version) const {
  return get_by_hash(string_hash(id), min_db_version);
}

// Several models may have a profile for the same format, since uniqueness spans vendor, model and
// format together; LIMIT 1 returns a single one of them.
Expected<ProfileInfo> ProfileStorage::get_by_format_id(const std::string& format_id,
                                                       int min_db_version) const {
  return read_one(kFormatNotFound,
                  "SELECT id, data FROM profiles WHERE format_id = ? AND is_published = 1 AND "
                  "db_version >= ? LIMIT 1",
                  format_id, min_db_version);
}

// Gives the flag to vendors, and to their formats, that have a video-enabled profile whose own
// flag equals it. One call thus never looks at profiles of the opposite state, which is why add
// calls it once with false and then with true. It takes no lock and opens no transaction; the
// calling writer holds both.
void ProfileStorage::update_is_published_vendors(SQLite::Database& db, bool flag,
                                                 const std::string& vendor_id) {
  if (read_only_) return;
  // The numbered parameters appear several times in the text but are bound once each: ?1 is the
  // flag and ?2 the vendor id.
  constexpr const char* kVendorsWithProfiles =
      "(SELECT vendor_id FROM profiles WHERE is_published = ?1 AND is_video_enabled = 1 "
      "AND (?2 = '' OR vendor_id = ?2))";
  for (const std::string& sql :
       {std::string("UPDATE vendors SET is_published = ?1 WHERE id IN ") + kVendorsWithProfiles,
        std::string("UPDATE formats SET is_published = ?1 WHERE vendor_id IN ") +
            kVendorsWithProfiles}) {
    SQLite::Statement update(db, sql);
    SQLite::bind(update, flag, vendor_id);
    update.exec();
  }
}

// Works like the vendor update but without the video condition, so a published photo-only profile
// is enough to publish its model.
void ProfileStorage::update_is_published_models(SQLite::Database& db, bool flag,
                                                const std::string& model_id) {
  if (read_only_) return;
  SQLite::Statement update(db,
                           "UPDATE models SET is_published = ?1 WHERE id IN "
                           "(SELECT model_id FROM profiles WHERE is_published = ?1 "
                           "AND (?2 = '' OR model_id = ?2))");
  SQLite::bind(update, flag, model_id);
  update.exec();
}

namespace {

// The bind call fills parameters 1 to 4 and the blob goes to 5 by number, so a new column before
// it means raising that number.
void insert_vendor(SQLite::Database& db, const VendorTable& row) {
  SQLite::Statement insert(db,
                           "INSERT INTO vendors (id, name, is_published, updated_at, data) "
                           "VALUES (?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING");
  SQLite::bind(insert, row.id, row.name, row.is_published, row.updated_at);
  bind_blob(insert, 5, row.data);
  insert.exec();
}

// Models and formats share their columns.
template <typename Row>
void insert_vendor_item(SQLite::Database& db, const char* table, const Row& row) {
  // SQLite cannot bind a table name, so it is joined into the text; the callers pass the literals
  // "models" and "formats".
  SQLite::Statement insert(db, std::string("INSERT INTO ") + table +
                                   " (id, name, vendor_id, is_published, updated_at, data) "
                                   "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING");
  SQLite::bind(insert, row.id, row.name, row.vendor_id, row.is_published, row.updated_at);
  bind_blob(insert, 6, row.data);
  insert.exec();
}

// REPLACE deletes every row that collides on the id or on vendor, model and format, so one call
// can remove two: one with the same id and another with the same combination. Twelve values are
// bound in column order, then the blob as the thirteenth.
void replace_profile(SQLite::Database& db, const ProfileTable& row) {
  SQLite::Statement replace(
      db,
      "REPLACE INTO profiles (hash, id, updated_at, caption, vendor_id, model_id, format_id, "
      "revision, is_published, is_video_enabled, is_photo_enabled, db_version, data) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  SQLite::bind(replace, column_hash(row.hash), row.id, row.updated_at, row.caption, row.vendor_id,
               row.model_id, row.format_id, row.revision, row.is_published, row.is_video_enabled,
               row.is_photo_enabled, row.db_version);
  bind_blob(replace, 13, row.data);
  replace.exec();
}

}  // namespace

// Everything from the deletes to the flag updates shares one transaction, so a failure midway
// keeps the old catalogue.
Error ProfileStorage::update_references(const References& references) {
  if (read_only_) return Error(CommonError::parse_error, kReadOnly);
  std::lock_guard lock(mutex_);
  return storage::write_transaction(kName, db_path_, storage::LogFailures::unknown_only, [&](SQLite::Database& db) {
    // The tables must be emptied first: the inserts skip ids that already exist, so a vendor with
    // a changed name would otherwise keep its old row.
    db.exec("DELETE FROM vendors");
    db.exec("DELETE FROM models");
    db.exec("DELETE FROM formats");
    for (const Vendor& vendor : references.camera_vendors) {
      VendorTable row;
      row.set_vendor(vendor);
      insert_vendor(db, row);
    }
    for (const Model& model : references.camera_models) {
      insert_vendor_item(db, "models", ModelTable(model));
    }
    for (const Format& format : references.camera_formats) {
      insert_vendor_item(db, "formats", FormatTable(format));
    }
    // This has to follow the format inserts, whose new rows it reads, and precede the flag
    // updates, or a vendor could be published on the strength of a profile withdrawn here. An
    // empty format list withdraws every published profile.
    db.exec(
        "UPDATE profiles SET is_published = 0 WHERE is_published = 1 AND "
        "format_id NOT IN (SELECT id FROM formats)");
    update_is_published_vendors(db, true, "");
    update_is_published_models(db, true, "");
  });
}

Error ProfileStorage::add(const ProfileInfo& profile, bool /*force*/) {
  if (read_only_) return Error(CommonError::parse_error, kReadOnly);
  // The lock is held until the transaction ends, so the callback must not call the public readers,
  // which would wait for the same mutex.
  std::lock_guard lock(mutex_);
  return storage::write_transaction(kName, db_path_, storage::LogFailures::unknown_only, [&](SQLite::Database& db) {
    replace_profile(db, ProfileTable(profile));
    // The order matters. Take a vendor with published profile A and unpublished profile B, both
    // video-enabled: the false pass clears the vendor because of B, then the true pass sets it
    // again because of A. The other way round it would end up hidden. The models below follow the
    // same pattern.
    update_is_published_vendors(db, false, profile.vendor_id);
    update_is_published_vendors(db, true, profile.vendor_id);
    update_is_published_models(db, false, profile.model_id);
    update_is_published_models(db, true, profile.model_id);
  });
}

}  // namespace velumbra::platform::camera
