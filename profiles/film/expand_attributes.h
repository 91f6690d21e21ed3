#pragma once
// The expand settings a film profile's LUT container carries, which the catalogue check copies
// into records that lack them. Reading them is a seam: the storage takes any reader, and the
// default one opens the container as a multi-LUT file.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velumbra::platform::film {

struct ExpandAttributes {
  int32_t mode = 0;     // "nsexpandBlendingMode", 0 when absent
  float impact = 1.0f;  // "nsexpandImpact", 1 when absent
};

// nullopt when the container cannot be opened.
using ExpandReader = std::function<std::optional<ExpandAttributes>(const std::string& path)>;

// Opens the multi-LUT container at `path` for its attributes only (no key, no cache).
std::optional<ExpandAttributes> read_container_expand(const std::string& path);

}  // namespace velumbra::platform::film
