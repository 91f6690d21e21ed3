/*
 * Cuts the host name to the length of the known prefix and lower-cases it before comparing, so
 * "DaVinciResolveLite" matches and a shorter name such as "DaVinci" cannot.
 */
#include "ofx/plugin/host_rules.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace velumbra::ofx {

bool camera_supported_on(const std::string& host_name, int major_version, bool current) {
  static constexpr std::string_view resolve = "davinciresolve";
  std::string name = host_name.substr(0, resolve.size());
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name != resolve) return current;
  return major_version > 15;
}

}  // namespace velumbra::ofx
