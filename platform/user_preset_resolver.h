#pragma once
// The state preset document's view of the per-user container: the user's cache folders, the two
// profile databases (every database version admitted) and the input colour-space list. The
// export button stores a preset through one of these.
//
//   platform::UserPresetResolver resolver(user);
//   if (Error error = state.store(file, resolver)) ...  // 502: a profile is not in its database

#include <string>

#include "engine/input/stream_input.h"
#include "engine/preset_resolver.h"

namespace velumbra::platform {

class User;

class UserPresetResolver final : public PresetResolver {
 public:
  // Keeps a reference: the user container must outlive the resolver.
  explicit UserPresetResolver(const User& user);

  std::string get_camera_cache_dir() const override;
  std::string get_film_cache_dir() const override;
  // The databases' own errors (502 not found, 400 any other failure) come back unchanged.
  Error set_camera_profile(const std::string& id, State::CLutFile& reference) const override;
  Error set_film_profile(const std::string& id, State::CLutFile& reference) const override;
  _VLBR_StreamSpace_ get_input_space(const std::string& id) const override;

 private:
  const User& user_;
  processor::StreamInput inputs_;
};

}  // namespace velumbra::platform
