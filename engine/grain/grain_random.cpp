#include "engine/grain/grain_random.h"

#include <mutex>
#include <random>

namespace velumbra::grain {
namespace {

struct SharedEngine {
  std::mutex mutex;
  std::mt19937 engine;

  SharedEngine() {
    std::random_device device("/dev/urandom");
    engine.seed(device());
  }
};

SharedEngine& shared_engine() {
  static SharedEngine shared;
  return shared;
}

// Seeds the twister when the library is loaded rather than on the first render.
[[maybe_unused]] const bool seeded_at_load = (shared_engine(), true);

}  // namespace

uint64_t next_random_seed() {
  SharedEngine& shared = shared_engine();
  // Both outputs under one lock: draws of concurrent renders must not interleave.
  std::lock_guard lock(shared.mutex);
  const uint64_t low = shared.engine();
  const uint64_t high = shared.engine();
  return high << 32 | low;
}

float next_random_value() {
  const uint64_t seed = next_random_seed();
  const double u = (static_cast<double>(seed >> 32) * 4294967296.0 + static_cast<double>(seed & 0xffffffffU)) * 0x1p-64;
  return static_cast<float>(1.0 * u + 0.0);
}

void reseed_random_engine(uint32_t seed) {
  SharedEngine& shared = shared_engine();
  std::lock_guard lock(shared.mutex);
  shared.engine.seed(seed);
}

}  // namespace velumbra::grain
