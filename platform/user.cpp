/*
 * Ties a user's storage folder to its two profile databases and its LUT folders. The base class
 * settles the storage folder and the mask first; the constructor then opens both databases from
 * them. The path methods only build strings on top of the storage folder and never touch the disk.
 */
#include "platform/user.h"

#include "core/string_hash.h"
#include "profiles/camera/profile_storage.h"
#include "profiles/film/profile_storage.h"

namespace velumbra::platform {

User::User(const std::string& app_id, PermissionMask mask) : UserHolder(app_id, "", mask) {
  const PermissionMask access = get_permission_mask();
  // The assignments in the body fix the opening order, camera before film, although the members
  // are declared the other way round.
  camera_ = std::make_shared<camera::ProfileStorage>(get_storage_dir(),
                                                     (access & camera_profiles_read_only) != 0);
  film_ = std::make_shared<film::ProfileStorage>(get_storage_dir(),
                                                 (access & film_profiles_read_only) != 0);
}

User::~User() = default;

std::string User::get_camera_luts_dir() const { return get_storage_dir() + "/LUTs/camera"; }
std::string User::get_camera_cache_dir() const { return get_storage_dir() + "/LUTs/camera/cache"; }
std::string User::get_film_luts_dir() const { return get_storage_dir() + "/LUTs/film"; }
std::string User::get_film_cache_dir() const { return get_storage_dir() + "/LUTs/film/cache"; }

// Other applications name the containers they put into the LUT folders this way.
std::string User::get_camera_lut_path(const std::string& id) const {
  // Only decimal digits of the hash reach the file name, so an id with a slash or other special
  // characters cannot change the folder. For example, "kodak-vision3-250d" gives
  // 17268136525273362561.clut.
  return get_camera_luts_dir() + "/" + std::to_string(string_hash(id)) + ".clut";
}

std::string User::get_film_lut_path(const std::string& id) const {
  return get_film_luts_dir() + "/" + std::to_string(string_hash(id)) + ".mlut";
}

}  // namespace velumbra::platform
