/*
 * Answers a preset's questions from one user container. Cache folders are forwarded, profile ids
 * are looked up in the user's camera or film storage and handed to the preset's reference, and
 * input space ids go through the stream input list.
 */
#include "platform/user_preset_resolver.h"

#include "platform/user.h"
#include "profiles/camera/profile_storage.h"
#include "profiles/film/profile_storage.h"

namespace velumbra::platform {

namespace {

// Every database version is admitted: a preset names whatever profile the user has.
constexpr int any_db_version = -1;

// The two storages are unrelated types that share the shape of get_by_id, hence a template. The
// reference is set after a successful lookup, so a failed one leaves it as it was.
template <typename Storage>
Error set_profile(const Storage& storage, const std::string& id, State::CLutFile& reference) {
  const auto profile = storage.get_by_id(id, any_db_version);
  if (!profile) return profile.error();
  reference.set(*profile);
  return {};
}

}  // namespace

UserPresetResolver::UserPresetResolver(const User& user) : user_(user) {}

std::string UserPresetResolver::get_camera_cache_dir() const { return user_.get_camera_cache_dir(); }
std::string UserPresetResolver::get_film_cache_dir() const { return user_.get_film_cache_dir(); }

Error UserPresetResolver::set_camera_profile(const std::string& id, State::CLutFile& reference) const {
  return set_profile(*user_.get_camera_profile_storage(), id, reference);
}

Error UserPresetResolver::set_film_profile(const std::string& id, State::CLutFile& reference) const {
  return set_profile(*user_.get_film_profile_storage(), id, reference);
}

_VLBR_StreamSpace_ UserPresetResolver::get_input_space(const std::string& id) const {
  return inputs_.get_source_by_index(inputs_.get_source_index_by_id(id));
}

}  // namespace velumbra::platform
