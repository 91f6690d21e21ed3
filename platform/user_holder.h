#pragma once
// The user facade: identity, storage folder and preference store of the person using the
// plug-in, over the platform's implementation, with the access mask of the container.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "core/error.h"

namespace velumbra::platform {

namespace impl {
class UserHolder;
}

class UserHolder : public std::enable_shared_from_this<UserHolder> {
 public:
  // Access bits; no other bit has a meaning.
  using PermissionMask = uint32_t;
  static constexpr PermissionMask preferences_read_only = 2;
  static constexpr PermissionMask camera_profiles_read_only = 4;
  static constexpr PermissionMask film_profiles_read_only = 8;

  UserHolder(const std::string& app_id, const std::string& previous_app_id, PermissionMask mask);

  virtual const std::string& get_app_id() const;
  virtual const std::string& get_id() const;
  virtual const std::string& get_name() const;
  virtual const std::string& get_storage_dir() const;
  virtual const std::string& get_preference_path() const;
  virtual Expected<nlohmann::json> get_defaults(const std::string& key) const;
  // Refused with 504 "Preference db is read only" when the mask makes the store read-only.
  virtual Error set_defaults(const nlohmann::json& value, const std::string& key);
  virtual Error reload();
  virtual ~UserHolder();

  PermissionMask get_permission_mask() const { return mask_; }

 private:
  PermissionMask mask_;
  std::shared_ptr<impl::UserHolder> impl_;
};

}  // namespace velumbra::platform
