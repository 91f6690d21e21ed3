#pragma once

#include <cstdint>

namespace velumbra::platform::storage {

// The row format this system writes into both profile databases; rows of a lower version are
// rewritten when their profile is stored again.
inline constexpr int32_t kDatabaseVersion = 51;

}  // namespace velumbra::platform::storage
