#pragma once
// What the state preset document needs from outside the film-look engine: the user's profile
// databases and cache folders (the per-user container) and the list of input colour spaces.
// The engine cannot depend on the per-user container, which sits above it; the container's side
// implements this interface over its databases, and tests implement it over a fixture.

#include <string>

#include "lut/stream_space.h"
#include "core/error.h"
#include "engine/state.h"

namespace velumbra {

class PresetResolver {
 public:
  virtual ~PresetResolver() = default;

  // The user's storage folder followed by "/LUTs/camera/cache" and "/LUTs/film/cache".
  virtual std::string get_camera_cache_dir() const = 0;
  virtual std::string get_film_cache_dir() const = 0;

  // Looks the profile of `id` up in the camera or film profile database, admitting every
  // database version (minimum −1), and on success sets `reference` from the found record with
  // State::CLutFile::set. On failure returns the database's error (502 not found, 400 database
  // failure) and leaves `reference` as it was.
  virtual Error set_camera_profile(const std::string& id, State::CLutFile& reference) const = 0;
  virtual Error set_film_profile(const std::string& id, State::CLutFile& reference) const = 0;

  // The input colour-space list's entry whose id is `id`; the list's default record when none is.
  virtual _VLBR_StreamSpace_ get_input_space(const std::string& id) const = 0;
};

}  // namespace velumbra
