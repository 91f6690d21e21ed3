#pragma once
// The tables and indices of a catalogue, and bringing a file up to them while keeping its rows:
// missing tables and columns are added, existing ones and their data are left alone.

#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

namespace velumbra::platform::storage {

struct Column {
  std::string name;
  std::string type;        // "TEXT", "INTEGER", "BOOLEAN", "BLOB"
  std::string key;         // "PRIMARY KEY", "PRIMARY KEY AUTOINCREMENT" or empty
  std::string default_sql; // an SQL literal, or empty for no default
};

struct Table {
  std::string name;
  std::vector<Column> columns;
  bool not_null = false;  // every column NOT NULL
};

struct Index {
  std::string name;
  std::string table;
  std::vector<std::string> columns;
  bool unique = false;
};

// Creates the missing tables, adds missing columns (with their default, or the type's zero where
// a NOT NULL column has none) and creates the missing indices, all in one transaction. Raises
// SQLite::Exception, or std::runtime_error for an existing table that lacks its key column.
void synchronise_schema(SQLite::Database& db, const std::vector<Table>& tables,
                        const std::vector<Index>& indices);

}  // namespace velumbra::platform::storage
