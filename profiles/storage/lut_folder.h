#pragma once
// Catalogue files are written by other applications, so the LUT container paths they hold are
// only followed when they lead into the user's LUT folder.

#include <filesystem>
#include <string>

#include "lut/profile_info_protocol.h"

namespace velumbra::platform::storage {

class LutFolder {
 public:
  // Resolves the folder once (links and ".." as far as the file system allows); build one per
  // operation, so a folder created or moved meanwhile is seen.
  explicit LutFolder(const std::string& folder);

  // True when `path` is absolute, names a file and, resolved the same way, lies below the folder.
  bool contains(const std::string& path) const;

  // Whether a profile of the catalogue at `db_path` may be offered: it names no container yet, or
  // one inside the folder. A container elsewhere is logged for `storage` and refused.
  bool admits(const network::ProfileInfoProtocol& profile, const char* storage,
              const std::string& db_path) const;

 private:
  std::string folder_;
  std::filesystem::path root_;
  bool resolved_ = false;
};

}  // namespace velumbra::platform::storage
