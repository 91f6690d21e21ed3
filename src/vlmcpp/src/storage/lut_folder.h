#pragma once
// Catalogue files are written by other applications, so the LUT container paths they hold are
// only followed when they lead into the user's LUT folder.

#include <string>

namespace velumbra::platform::storage {

// True when `path` is absolute and, with links and ".." resolved as far as the file system
// allows, lies below `folder`.
bool is_inside_folder(const std::string& folder, const std::string& path);

}  // namespace velumbra::platform::storage
