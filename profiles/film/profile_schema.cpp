#include "profiles/film/profile_schema.h"

namespace velumbra::platform::film {

using storage::Column;
using storage::Index;
using storage::Table;

std::vector<Table> schema_tables() {
  const Column index{"index", "INTEGER", "PRIMARY KEY AUTOINCREMENT", ""};
  const Column instance_id{"instance_id", "INTEGER", "", ""};
  const Column updated_at{"updated_at", "INTEGER", "", ""};
  const Column hash{"hash", "INTEGER", "", ""};
  return {
      {"profiles",
       {index,
        {"ordered_index", "INTEGER", "", ""},
        updated_at,
        {"id", "TEXT", "", ""},
        {"caption", "TEXT", "", ""},
        hash,
        {"revision", "INTEGER", "", ""},
        {"is_actual", "INTEGER", "", "1"},
        {"data", "BLOB", "", ""},
        {"db_version", "INTEGER", "", "0"},
        {"is_published", "INTEGER", "", "0"},
        {"is_video_enabled", "INTEGER", "", "1"},
        {"is_photo_enabled", "INTEGER", "", "1"},
        {"color_type", "INTEGER", "", "0"},
        {"film_type", "INTEGER", "", "0"}}},
      {"time_keys", {index, instance_id, updated_at, hash, {"time", "INTEGER", "", ""}}},
      {"instance", {index, instance_id, updated_at, hash}},
  };
}

std::vector<Index> schema_indices() {
  return {
      {"idx_profiles_table_id", "profiles", {"id", "revision"}, true},
      {"idx_profiles_table_ordered_index", "profiles", {"ordered_index"}, false},
      {"idx_profiles_table_hash", "profiles", {"hash"}, false},
      {"idx_profiles_table_db_version", "profiles", {"db_version"}, false},
      {"idx_profiles_actual", "profiles", {"hash", "is_actual", "db_version"}, false},
      {"idx_time_keys_time", "time_keys", {"instance_id", "time"}, false},
      {"idx_instance", "instance", {"index"}, false},
      {"idx_instance_hash", "instance", {"hash"}, false},
  };
}

}  // namespace velumbra::platform::film
