#include "profiles/film/expand_attributes.h"

#include "lut/container/mlut_xmp.h"

namespace velumbra::platform::film {

std::optional<ExpandAttributes> read_container_expand(const std::string& path) {
  const Expected<MLutXmp> container = MLutXmp::Open(path);
  if (!container) return std::nullopt;
  return ExpandAttributes{container->get_expand_mode(), container->get_expand_impact()};
}

}  // namespace velumbra::platform::film
