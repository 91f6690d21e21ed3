#pragma once
// Opening a profile catalogue file for one operation. Every operation opens the file anew, so it
// sees whatever other applications committed before it began.

#include <cstdint>
#include <optional>
#include <source_location>
#include <span>
#include <stdexcept>
#include <string>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include "core/error.h"
#include "profiles/records/message_pack.h"
#include "profiles/storage/diagnostics.h"

namespace velumbra::platform::storage {

// How long a statement waits for another connection (often another process) that holds the file.
inline constexpr int kBusyTimeoutMs = 5000;

// Read-only: opens an existing file read-only and never creates one; a missing file is an empty
// catalogue (nullopt), while one that cannot even be looked at is opened and fails. Writable:
// opens the file read-write and creates it when missing (its folder must exist). Raises
// SQLite::Exception when the file cannot be opened.
std::optional<SQLite::Database> open_catalogue(const std::string& path, bool read_only);

// Runs one writer's statements on the catalogue at `db_path`, opened writable, as one
// transaction: on any failure nothing of it remains. The transaction takes the write lock at
// once, so a concurrent writer waits (kBusyTimeoutMs) instead of failing half-way. Failures
// become errors as `guarded` makes them.
template <typename Body>
Error write_transaction(const char* storage, const std::string& db_path, LogFailures logging, Body&& body,
                        std::source_location where = std::source_location::current()) {
  return guarded(
      storage, db_path, logging,
      [&] {
        auto db = open_catalogue(db_path, false);
        SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
        body(*db);
        transaction.commit();
        return Error();
      },
      where);
}

// The bytes of a BLOB column (empty for NULL), valid until the statement steps on.
inline std::span<const uint8_t> blob_of(const SQLite::Column& column) {
  const auto* bytes = static_cast<const uint8_t*>(column.getBlob());
  return bytes ? std::span<const uint8_t>(bytes, static_cast<size_t>(column.getBytes()))
               : std::span<const uint8_t>();
}

// Builds a row's record from its MessagePack blob. A blob that does not decode, or that makes no
// such record, raises std::runtime_error whose text names `row` before the reader's own words.
template <typename Record>
Record decode_row(const SQLite::Column& blob, const std::string& row) {
  try {
    return Record(network::from_message_pack(blob_of(blob)));
  } catch (const std::exception& e) {
    throw std::runtime_error(row + ": " + e.what());
  }
}

// Groups statements inside an enclosing transaction: a failure rolls back this group alone and
// leaves the enclosing work as it was. Outside a transaction it acts as one.
class Savepoint {
 public:
  Savepoint(SQLite::Database& db, std::string name);
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;
  ~Savepoint();
  void release();

 private:
  SQLite::Database& db_;
  std::string name_;
  bool released_ = false;
};

}  // namespace velumbra::platform::storage
