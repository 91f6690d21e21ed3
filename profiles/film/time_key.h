#pragma once
// Time keys of the film profile assignments: a caller's time value in units of 1/10000,
// truncated toward zero.

#include <cstdint>

namespace velumbra::platform::film {

// Negative values and NaN give 0; values past the range give the largest key.
uint64_t time_key(double time);
double time_of_key(uint64_t key);

}  // namespace velumbra::platform::film
