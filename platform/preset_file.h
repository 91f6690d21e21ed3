#pragma once
// The preset document the external LUT generator reads: one new private file per export, in the
// "presets" folder of the user's storage folder, named
// "<application id>_<Unix seconds>_<unique>.vlpreset" so that exports in the same second never
// share a file. Files stay after the generator has read them.

#include <string>

#include "core/error.h"
#include "engine/state.h"

namespace velumbra::platform {

class User;

inline constexpr const char* preset_folder_name = "presets";
inline constexpr const char* preset_extension = ".vlpreset";

// Writes `state` (State::store, its profiles resolved through the user's databases) into a new
// file (mode 0600, folder 0700; create_private_file) and returns its path. When the document
// cannot be made (502: a profile is not in its database) or written, the new file is removed and
// the error names it; when no file can be made, the error names the folder.
Expected<std::string> write_preset_file(const User& user, const State& state);

}  // namespace velumbra::platform
