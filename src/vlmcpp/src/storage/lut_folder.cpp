/*
 * Decides whether a path leads below a folder by resolving both and comparing them component by
 * component.
 */
#include "src/vlmcpp/src/storage/lut_folder.h"

#include <algorithm>
#include <filesystem>

namespace velumbra::platform::storage {

bool is_inside_folder(const std::string& folder, const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path candidate(path);
  if (!candidate.is_absolute() || !candidate.has_filename()) return false;
  std::error_code error;
  const fs::path root = fs::weakly_canonical(fs::path(folder), error);
  if (error) return false;
  const fs::path resolved = fs::weakly_canonical(candidate, error);
  if (error) return false;
  // Compare whole components: "/a/LUTs/film2" is not inside "/a/LUTs/film".
  auto root_end = root.end();
  if (!root.empty() && root.filename().empty()) --root_end;  // a trailing separator
  const auto [root_stop, path_stop] =
      std::mismatch(root.begin(), root_end, resolved.begin(), resolved.end());
  // The root must be used up and the path must have something left. With root /a/LUTs,
  // /a/LUTs/x.bin leaves x.bin and passes, while /a/LUTs itself leaves nothing and fails.
  return root_stop == root_end && path_stop != resolved.end();
}

}  // namespace velumbra::platform::storage
