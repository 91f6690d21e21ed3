#include "profiles/film/time_key.h"

#include <limits>

namespace velumbra::platform::film {

uint64_t time_key(double time) {
  const double scaled = time * 10000.0;
  if (!(scaled > 0)) return 0;
  // 2^64 exactly; converting anything at or past it would be undefined.
  constexpr double kLimit = 18446744073709551616.0;
  if (scaled >= kLimit) return std::numeric_limits<uint64_t>::max();
  return static_cast<uint64_t>(scaled);
}

double time_of_key(uint64_t key) { return static_cast<double>(key) / 10000.0; }

}  // namespace velumbra::platform::film
