#include "engine/profile/profile_cache.h"

#include "core/log.h"
#include "core/string_hash.h"
#include "gpu/command.h"

namespace velumbra {

template <typename Profile, typename Container>
uint64_t ProfileCache<Profile, Container>::get_hash(CommandQueue command_queue, const std::string& path,
                                                    const std::string& /*cache_dir*/, const _VLBR_StreamSpace_& space,
                                                    VLBR_TransformDirection direction) {
  const uint64_t type = static_cast<uint64_t>(static_cast<int64_t>(space.type));
  return reinterpret_cast<uintptr_t>(command_queue) * 10u + static_cast<uint64_t>(direction) + string_hash(path) +
         string_hash(space.id) + type * 100'000u;
}

template <typename Profile, typename Container>
std::shared_ptr<Profile> ProfileCache<Profile, Container>::get_lut(CommandQueue command_queue, const std::string& path,
                                                                   const std::string& cache_dir,
                                                                   const std::vector<uint8_t>& key,
                                                                   const _VLBR_StreamSpace_& space,
                                                                   VLBR_TransformDirection direction,
                                                                   const std::string& library_path) {
  if (path.empty()) return nullptr;
  std::lock_guard lock(mutex_);
  const uint64_t hash = get_hash(command_queue, path, cache_dir, space, direction);
  // Taken before the open: a file replaced while it is read is read again on the next ask.
  const std::optional<lut_files::Stamp> stamp = lut_files::stamp(path);
  if (auto found = entries_.find(hash); found != entries_.end()) {
    if (stamp && found->second.stamp == stamp) return found->second.profile;
    entries_.erase(found);  // the file changed or is gone
  }

  // A failed load may come of a damaged disk cache: the second pass reads the container itself,
  // which also writes the cache anew.
  Error error;
  for (const bool no_cache : {false, true}) {
    auto container = Container::Open(path, key, cache_dir, no_cache);
    if (!container) {
      log_error(container.error().message());
      return nullptr;  // not cached: the next ask tries again
    }
    auto profile = std::make_shared<Profile>(command_queue, space, direction, Command::WAIT_UNTIL_COMPLETED, library_path);
    error = profile->load(*container);
    if (!error) {
      entries_.insert_or_assign(hash, Entry{stamp, profile});
      return profile;
    }
  }
  log_error(error.message());
  entries_.insert_or_assign(hash, Entry{stamp, nullptr});  // no profile until the file changes
  return nullptr;
}

template <typename Profile, typename Container>
void ProfileCache<Profile, Container>::invalidate() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

template <typename Profile, typename Container>
void ProfileCache<Profile, Container>::log_error(const std::string& message) const {
  log::error(true, " **********  %s Profile Cache error: %s", kind_, message.c_str());
}

template class ProfileCache<CameraProfile, CameraLutXmp>;
template class ProfileCache<FilmProfile, MLutXmp>;

}  // namespace velumbra
