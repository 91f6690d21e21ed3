#include "profiles/storage/catalogue_file.h"

#include <filesystem>
#include <utility>

namespace velumbra::platform::storage {

std::optional<SQLite::Database> open_catalogue(const std::string& path, bool read_only) {
  if (read_only) {
    // Only a file that is plainly not there is an empty catalogue; one that cannot even be looked
    // at (no permission, a link loop) is opened anyway, so that its failure is reported.
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error) return std::nullopt;
    return SQLite::Database(path, SQLite::OPEN_READONLY, kBusyTimeoutMs);
  }
  return SQLite::Database(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMs);
}

// Savepoint names are fixed by the callers, never taken from data.
Savepoint::Savepoint(SQLite::Database& db, std::string name) : db_(db), name_(std::move(name)) {
  db_.exec("SAVEPOINT \"" + name_ + "\"");
}

Savepoint::~Savepoint() {
  if (released_) return;
  try {
    db_.exec("ROLLBACK TO \"" + name_ + "\"");
    db_.exec("RELEASE \"" + name_ + "\"");
  } catch (...) {
    // The connection is dropped right after a failure; closing it rolls back what is left.
  }
}

void Savepoint::release() {
  db_.exec("RELEASE \"" + name_ + "\"");
  released_ = true;
}

}  // namespace velumbra::platform::storage
