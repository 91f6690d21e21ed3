#pragma once
// New private files for other applications of the same user to read: made in a private folder of
// the user's own, never through anything that already exists there.

#include <functional>
#include <string>

#include "core/error.h"
#include "core/unique_fd.h"

namespace velumbra::platform {

struct PrivateFile {
  std::string path;
  UniqueFd fd;  // open for writing
};

// Creates `folder` (mode 0700, its parents too) when it is missing, and then a new file in it,
// mode 0600, under the first of the names `name_for(0)`, `name_for(1)`, ... (at most `attempts`)
// that nothing holds yet: an existing file, folder or symbolic link is never opened, followed or
// changed. A `folder` that is a symbolic link, not a folder, or another user's is refused (505,
// naming it), and so is a name with a slash; a folder of this user's open to others is made
// private first.
Expected<PrivateFile> create_private_file(const std::string& folder, const std::function<std::string(int)>& name_for,
                                          int attempts = 100);

}  // namespace velumbra::platform
