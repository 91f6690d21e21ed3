/*
 * Compares each listed table with the columns SQLite reports for it and creates the table or adds
 * what it lacks. Indices come after all tables, since they may name a column that was just added.
 * One transaction spans both passes, so an exception leaves the schema as it was found.
 */
#include "profiles/storage/schema.h"

#include <set>
#include <stdexcept>

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace velumbra::platform::storage {

namespace {

// Identifiers are the schema's own constants; quoting keeps names such as "index" usable.
std::string quoted(const std::string& name) { return "\"" + name + "\""; }

std::string zero_of(const std::string& type) {
  if (type == "TEXT") return "''";
  if (type == "BLOB") return "x''";
  return "0";
}

// `adding` matters only for a NOT NULL column without its own default: an added TEXT column gets
// DEFAULT '', while in a new table it gets none, so an insert that omits it fails.
std::string column_sql(const Column& column, bool not_null, bool adding) {
  std::string sql = quoted(column.name) + " " + column.type;
  if (!column.key.empty()) sql += " " + column.key;
  if (not_null) sql += " NOT NULL";
  std::string default_sql = column.default_sql;
  // A column added to a table that may hold rows needs a value for them.
  if (default_sql.empty() && adding && not_null) default_sql = zero_of(column.type);
  if (!default_sql.empty()) sql += " DEFAULT " + default_sql;
  return sql;
}

std::set<std::string> existing_columns(SQLite::Database& db, const std::string& table) {
  std::set<std::string> names;
  SQLite::Statement query(db, "SELECT name FROM pragma_table_info(?)");
  query.bind(1, table);
  while (query.executeStep()) names.insert(query.getColumn(0).getString());
  return names;
}

void synchronise_table(SQLite::Database& db, const Table& table) {
  const std::set<std::string> present = existing_columns(db, table.name);
  if (present.empty()) {
    std::string sql = "CREATE TABLE " + quoted(table.name) + " (";
    for (size_t i = 0; i < table.columns.size(); ++i) {
      if (i) sql += ", ";
      sql += column_sql(table.columns[i], table.not_null, false);
    }
    db.exec(sql + ")");
    return;
  }
  for (const Column& column : table.columns) {
    if (present.contains(column.name)) continue;
    // SQLite cannot add a PRIMARY KEY column to an existing table.
    if (!column.key.empty()) {
      throw std::runtime_error("table " + table.name + " of " + db.getFilename() +
                               " lacks its key column " + column.name);
    }
    db.exec("ALTER TABLE " + quoted(table.name) + " ADD COLUMN " +
            column_sql(column, table.not_null, true));
  }
}

}  // namespace

void synchronise_schema(SQLite::Database& db, const std::vector<Table>& tables,
                        const std::vector<Index>& indices) {
  SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
  for (const Table& table : tables) synchronise_table(db, table);
  for (const Index& index : indices) {
    // IF NOT EXISTS goes by name alone, so an existing index keeps its columns even when the list
    // here differs.
    std::string sql = std::string("CREATE ") + (index.unique ? "UNIQUE " : "") +
                      "INDEX IF NOT EXISTS " + quoted(index.name) + " ON " + quoted(index.table) +
                      " (";
    for (size_t i = 0; i < index.columns.size(); ++i) {
      if (i) sql += ", ";
      sql += quoted(index.columns[i]);
    }
    db.exec(sql + ")");
  }
  transaction.commit();
}

}  // namespace velumbra::platform::storage
