#pragma once
// The process-wide caches of camera and film profile LUTs that the profile passes ask once per
// frame: a profile is read from its LUT container, deciphered, decoded and converted into 3D LUTs
// once per command queue and key, then shared by every pass that asks with the same key.
//
// A hit is checked against the container file's stamp (size and modification time) taken before
// it is opened: a changed or vanished file is a miss, so a profile downloaded again applies from
// the next frame. A container that opens but whose payloads do not decode is opened once more
// past its disk cache (which rewrites that cache); when that fails too, one error line is logged
// and "no profile" is kept for that stamp, so the file is not read again until it changes. A
// container that cannot be opened is logged on every ask and never cached.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/singleton.h"
#include "gpu/command_queue.h"
#include "lut/container/lut_files.h"
#include "lut/profile_luts.h"
#include "lut/stream_space.h"

namespace velumbra {

// Profile is CameraProfile or FilmProfile, Container the container it loads (CameraLutXmp,
// MLutXmp); `kind` names the cache in its log line ("Camera", "Film").
template <typename Profile, typename Container>
class ProfileCache {
 public:
  explicit ProfileCache(const char* kind) : kind_(kind) {}

  // The profile of the container at `path` for the queue, space and direction, null when there
  // is none: an empty path (answered without the lock), a container that cannot be opened, or
  // one whose payloads do not decode. The container is opened with `key` and its disk cache in
  // `cache_dir`. The lock is held through container reading and GPU conversion, so a second
  // caller for the same key waits and then shares the profile. A non-null profile is loaded: its
  // LUTs are complete 3D LUTs on that queue (film: one per payload, from slot 0 up). The
  // conversions come from `library_path` (empty: the installed kernel library), which takes no
  // part in the key.
  std::shared_ptr<Profile> get_lut(CommandQueue command_queue, const std::string& path, const std::string& cache_dir,
                                   const std::vector<uint8_t>& key, const _VLBR_StreamSpace_& space,
                                   VLBR_TransformDirection direction, const std::string& library_path = "");

  // Wrapping 64-bit: queue address x 10 + direction + string hash of the path + string hash of
  // the space's id + the space's type x 100,000. The cache folder and the key take no part.
  static uint64_t get_hash(CommandQueue command_queue, const std::string& path, const std::string& cache_dir,
                           const _VLBR_StreamSpace_& space, VLBR_TransformDirection direction);

  void invalidate();

 private:
  struct Entry {
    std::optional<lut_files::Stamp> stamp;  // of the container file the profile was read from
    std::shared_ptr<Profile> profile;       // null: the container holds no usable profile
  };

  void log_error(const std::string& message) const;

  const char* kind_;
  std::unordered_map<uint64_t, Entry> entries_;

 protected:
  // Guards entries_ and every container read and conversion (visible to tests of the locking).
  std::mutex mutex_;
};

class camera_profile_cache : public ProfileCache<CameraProfile, CameraLutXmp>,
                             public Singleton<camera_profile_cache> {
 public:
  camera_profile_cache() : ProfileCache("Camera") {}
};

class film_profile_cache : public ProfileCache<FilmProfile, MLutXmp>, public Singleton<film_profile_cache> {
 public:
  film_profile_cache() : ProfileCache("Film") {}
};

extern template class ProfileCache<CameraProfile, CameraLutXmp>;
extern template class ProfileCache<FilmProfile, MLutXmp>;

}  // namespace velumbra
