/*
 * Decides whether a LUT container path lies below one folder by comparing resolved paths component
 * by component. If the folder itself cannot be resolved, only profiles that name no container are
 * admitted.
 */
#include "profiles/storage/lut_folder.h"

#include <algorithm>

#include "profiles/storage/diagnostics.h"

namespace velumbra::platform::storage {

namespace fs = std::filesystem;

LutFolder::LutFolder(const std::string& folder) : folder_(folder) {
  std::error_code error;
  root_ = fs::weakly_canonical(fs::path(folder), error);
  // An empty root would count as a prefix of every path, so it is treated as unresolved.
  resolved_ = !error && !root_.empty();
  // Without a trailing separator every component of the root is a name to match.
  if (resolved_ && !root_.has_filename()) root_ = root_.parent_path();
}

bool LutFolder::contains(const std::string& path) const {
  const fs::path candidate(path);
  if (!resolved_ || !candidate.is_absolute() || !candidate.has_filename()) return false;
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(candidate, error);
  if (error) return false;
  // Whole components: "/a/LUTs/film2" is not inside "/a/LUTs/film".
  const auto [root_stop, path_stop] =
      std::mismatch(root_.begin(), root_.end(), resolved.begin(), resolved.end());
  // The root must be used up with something left over: /a/film admits /a/film/x.mlut, but /a/film
  // itself is refused.
  return root_stop == root_.end() && path_stop != resolved.end();
}

bool LutFolder::admits(const network::ProfileInfoProtocol& profile, const char* storage,
                       const std::string& db_path) const {
  if (profile.local_path.empty() || contains(profile.local_path)) return true;
  log_error(storage, "profile " + profile.id + " of " + db_path +
                         " names a LUT container outside " + folder_ + ": " + profile.local_path);
  return false;
}

}  // namespace velumbra::platform::storage
