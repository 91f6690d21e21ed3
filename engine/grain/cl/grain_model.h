#pragma once
/* The film grain model's random source and constants, shared by the kernels that make grain
 * (the grain texture's generator and the bank): both must place the same grains with the same
 * weights, so both draw them from these hashes. */

#define GRAIN_POINTS 3
/* Bump radius in canvas texels at grain size 1. */
#define GRAIN_RADIUS 2.0f
/* Share of the variance that sits in the clumps. */
#define GRAIN_CLUMP_SHARE 0.4f
/* 1 / sqrt(points x E[w^2] x integral of the squared bump) = 1 / sqrt(3 x 1/3 x pi/5). */
#define GRAIN_NORM 1.2615663f

/* One body for the scalar hash and the one of four lanes (the bank takes a cell's grains at once). */
#define GRAIN_HASH_STEPS(x) \
  x ^= x >> 16;             \
  x *= 0x7feb352dU;         \
  x ^= x >> 15;             \
  x *= 0x846ca68bU;         \
  x ^= x >> 16
static inline uint grain_hash(uint x) {
  GRAIN_HASH_STEPS(x);
  return x;
}
static inline uint4 grain_hash4(uint4 x) {
  GRAIN_HASH_STEPS(x);
  return x;
}

/* A 16-bit fraction in (0, 1) and a 10-bit weight in (-1, 1) with mean 0 and variance ~1/3 (through
 * int: the device converts signed integers faster), from the bits' value n as a float. */
#define GRAIN_FRACTION_OF(n) (((n) + 0.5f) * (1.0f / 65536.0f))
#define GRAIN_WEIGHT_OF(n) (((n) + 0.5f) * (2.0f / 1024.0f) - 1.0f)
static inline float grain_fraction(uint bits) { return GRAIN_FRACTION_OF((float)(int)(bits & 0xffffU)); }
static inline float grain_weight(uint bits) { return GRAIN_WEIGHT_OF((float)(int)(bits & 0x3ffU)); }
static inline float4 grain_fraction4(uint4 bits) {
  return GRAIN_FRACTION_OF(convert_float4(convert_int4(bits & 0xffffU)));
}
static inline float4 grain_weight4(uint4 bits) { return GRAIN_WEIGHT_OF(convert_float4(convert_int4(bits & 0x3ffU))); }

/* The hash of cell (i, j) of a field of seed `seed`, and of its grain n: one hash gives the
 * grain's place, grain_weights_hash(place) its three weights. grain_places_hash gives the places
 * of grains 0 to 3 at once. */
#define GRAIN_PLACE_STEP 0x9e3779b9U
#define GRAIN_WEIGHTS_KEY 0x68e31da4U
static inline uint grain_cell_hash(int i, int j, uint seed) { return grain_hash(grain_hash((uint)i ^ seed) + (uint)j); }
static inline uint grain_place_hash(uint cell, int n) { return grain_hash(cell + GRAIN_PLACE_STEP * (uint)(n + 1)); }
static inline uint4 grain_places_hash(uint cell) { return grain_hash4(cell + GRAIN_PLACE_STEP * (uint4)(1, 2, 3, 4)); }
static inline uint grain_weights_hash(uint place) { return grain_hash(place ^ GRAIN_WEIGHTS_KEY); }
static inline uint4 grain_weights_hash4(uint4 places) { return grain_hash4(places ^ GRAIN_WEIGHTS_KEY); }

/* The seeds of a pattern's two fields: the fine grains and the clumps. */
static inline uint grain_fine_seed(uint seed) { return grain_hash(seed ^ 0x3c6ef372U); }
static inline uint grain_clump_seed(uint seed) { return grain_hash(seed ^ 0xa54ff53aU); }
