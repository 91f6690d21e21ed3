#pragma once
// The grain's process-wide random source: one 32-bit Mersenne Twister, seeded once at load from
// "/dev/urandom" and shared by every grain generator of every render thread behind one lock, so
// that the sequence of grain seeds never repeats within a process.

#include <cstdint>

namespace velumbra::grain {

// The next value of the shared sequence: two successive twister outputs x0, x1 form
// (x1 * 2^32 + x0) * 2^-64 in double, returned as float. Safe to call from any thread.
float next_random_value();

// The same two outputs as one 64-bit seed, x1 * 2^32 + x0: all the randomness of a frame's grain
// placement, drawn as one dispatch's value would be.
uint64_t next_random_seed();

// Restarts the shared twister from `seed`, so tests can reproduce a sequence.
void reseed_random_engine(uint32_t seed);

}  // namespace velumbra::grain
