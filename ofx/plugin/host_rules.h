#pragma once
// What the load action decides from the host's name and version.

#include <string>

namespace velumbra::ofx {

// Camera profiles need a host that hands over camera-original frames: a host whose lower-cased
// name begins with "davinciresolve" offers them from major version 16 on. Any other host keeps
// `current`.
bool camera_supported_on(const std::string& host_name, int major_version, bool current);

}  // namespace velumbra::ofx
