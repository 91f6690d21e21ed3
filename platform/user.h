#pragma once
// The per-user container: the user facade plus the LUT folders, the LUT container paths and the
// two profile databases of the user's storage folder. One is shared by the whole plug-in.

#include <memory>
#include <string>

#include "platform/user_holder.h"

namespace velumbra::platform {

namespace camera {
class ProfileStorage;
}
namespace film {
class ProfileStorage;
}

class User : public UserHolder {
 public:
  // Opens the camera database, then the film database, in the storage folder; the access bits
  // of `mask` make each of them and the preference store read-only. Creates no folder itself.
  User(const std::string& app_id, PermissionMask mask);
  ~User() override;

  virtual std::string get_camera_luts_dir() const;
  virtual std::string get_camera_cache_dir() const;
  // The camera LUT container of a profile id: named by the decimal hash of the id.
  virtual std::string get_camera_lut_path(const std::string& id) const;
  virtual std::string get_film_luts_dir() const;
  virtual std::string get_film_cache_dir() const;
  virtual std::string get_film_lut_path(const std::string& id) const;

  // Owned by the container; valid as long as it lives.
  camera::ProfileStorage* get_camera_profile_storage() const { return camera_.get(); }
  film::ProfileStorage* get_film_profile_storage() const { return film_.get(); }

 private:
  std::shared_ptr<film::ProfileStorage> film_;
  std::shared_ptr<camera::ProfileStorage> camera_;
};

}  // namespace velumbra::platform
