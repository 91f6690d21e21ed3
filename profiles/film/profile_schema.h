#pragma once
// The tables and indices of the film profile database.

#include <vector>

#include "profiles/storage/schema.h"

namespace velumbra::platform::film {

std::vector<storage::Table> schema_tables();
std::vector<storage::Index> schema_indices();

}  // namespace velumbra::platform::film
