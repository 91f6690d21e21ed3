#include "src/vlmcpp/src/film/expand_attributes.h"

namespace velumbra::platform::film {

std::optional<ExpandAttributes> read_container_expand(const std::string& /*path*/) {
  // Until the multi-LUT container reader is part of the build no container opens, so records
  // keep their expand mode unset, as they do for a container that fails to open.
  return std::nullopt;
}

}  // namespace velumbra::platform::film
