#pragma once
// The system's one string hash: libc++'s 64-bit std::hash<std::string> (its CityHash64-derived
// routine), computed here bit for bit so that ids, cache file names and database keys written by
// other applications match whatever standard library this build uses.

#include <cstdint>
#include <string_view>

namespace velumbra {

uint64_t string_hash(std::string_view text);

}  // namespace velumbra
