/*
 * Forwards the user's identity, paths and preferences to a shared implementation object. The one
 * decision made here is the write guard: the mask is kept alongside the implementation and checked
 * before a preference is changed.
 */
#include "platform/user_holder.h"

#include "platform/posix_user_holder.h"

namespace velumbra::platform {

// The implementation learns only whether preferences are read-only. The full mask stays here,
// where subclasses read the remaining bits.
UserHolder::UserHolder(const std::string& app_id, const std::string& previous_app_id,
                       PermissionMask mask)
    : mask_(mask),
      impl_(std::make_shared<impl::UserHolder>(app_id, previous_app_id,
                                               (mask & preferences_read_only) != 0)) {}

UserHolder::~UserHolder() = default;

const std::string& UserHolder::get_app_id() const { return impl_->get_app_id(); }
const std::string& UserHolder::get_id() const { return impl_->get_id(); }
const std::string& UserHolder::get_name() const { return impl_->get_name(); }
const std::string& UserHolder::get_storage_dir() const { return impl_->get_storage_dir(); }
const std::string& UserHolder::get_preference_path() const { return impl_->get_preference_path(); }

Expected<nlohmann::json> UserHolder::get_defaults(const std::string& key) const {
  return impl_->get_defaults(key);
}

Error UserHolder::set_defaults(const nlohmann::json& value, const std::string& key) {
  // Refuses before the implementation is reached, so a read-only store is left untouched and the
  // caller gets this exact text. Reading with get_defaults is not restricted by the mask.
  if (mask_ & preferences_read_only)
    return Error(CommonError::parse_error, "Preference db is read only");
  return impl_->set_defaults(value, key);
}

Error UserHolder::reload() { return impl_->reload(); }

}  // namespace velumbra::platform
