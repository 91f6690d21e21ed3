// Kept apart from the string tables so that only this unit sees the profile record's header.

#include "engine/state.h"
#include "lut/profile_info_protocol.h"

namespace velumbra {

void State::CLutFile::set(const network::ProfileInfoProtocol& profile) {
  set_profile_strings(profile.id, profile.local_path);
}

}  // namespace velumbra
