#pragma once
// The tables and indices of the camera profile database.

#include <vector>

#include "profiles/storage/schema.h"

namespace velumbra::platform::camera {

// "updated_at" columns default to the time the schema is declared, as other writers expect.
std::vector<storage::Table> schema_tables();
std::vector<storage::Index> schema_indices();

}  // namespace velumbra::platform::camera
