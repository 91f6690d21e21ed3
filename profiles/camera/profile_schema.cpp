/*
 * Declares the camera database as plain data, which a writable profile storage applies to its file
 * when it is constructed. Each table keeps the full record in a blob and repeats beside it the
 * values that queries filter, sort or join on.
 */
#include "profiles/camera/profile_schema.h"

#include <ctime>
#include <string>

namespace velumbra::platform::camera {

using storage::Column;
using storage::Index;
using storage::Table;

std::vector<Table> schema_tables() {
  const std::string now = std::to_string(std::time(nullptr));
  // The primary key is also what the storage's "ON CONFLICT (id)" inserts rely on; SQLite rejects
  // that clause on a column without a uniqueness constraint.
  const Column id{"id", "TEXT", "PRIMARY KEY", ""};
  const Column name{"name", "TEXT", "", ""};
  const Column vendor_id{"vendor_id", "TEXT", "", ""};
  // A row written without this flag stays hidden, as the readers ask for is_published = 1.
  const Column is_published{"is_published", "BOOLEAN", "", "0"};
  const Column updated_at{"updated_at", "INTEGER", "", now};
  const Column data{"data", "BLOB", "", ""};
  return {
      {"vendors", {id, name, is_published, updated_at, data}, true},
      {"models", {id, name, vendor_id, is_published, updated_at, data}, true},
      {"formats", {id, name, vendor_id, is_published, updated_at, data}, true},
      {"profiles",
       {id,
        {"hash", "INTEGER", "", "0"},
        {"caption", "TEXT", "", ""},
        is_published,
        {"is_video_enabled", "BOOLEAN", "", "0"},
        {"is_photo_enabled", "BOOLEAN", "", "0"},
        {"db_version", "INTEGER", "", "0"},
        updated_at,
        vendor_id,
        {"model_id", "TEXT", "", ""},
        {"format_id", "TEXT", "", ""},
        {"revision", "INTEGER", "", ""},
        data},
       true},
  };
}

// Despite its name, idx_profile_id covers vendor, model and format. Being unique, it makes a
// REPLACE drop an earlier profile of the same combination. The hash index cannot be unique,
// because rows stored without a hash all share the default 0.
std::vector<Index> schema_indices() {
  return {
      {"idx_vendor_name", "vendors", {"name"}, false},
      {"idx_model_name", "models", {"name"}, false},
      {"idx_model_vendor_id", "models", {"vendor_id"}, false},
      {"idx_format_name", "formats", {"name"}, false},
      {"idx_format_vendor_id", "formats", {"vendor_id"}, false},
      {"idx_profile_id", "profiles", {"vendor_id", "model_id", "format_id"}, true},
      {"idx_profile_caption", "profiles", {"caption"}, false},
      {"idx_profiles_table_hash", "profiles", {"hash"}, false},
  };
}

}  // namespace velumbra::platform::camera
