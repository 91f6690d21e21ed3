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

static inline uint grain_hash(uint x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

/* A 16-bit fraction in (0, 1) and a 10-bit weight in (-1, 1) with mean 0 and variance ~1/3 (through
 * int: the device converts signed integers faster). */
static inline float grain_fraction(uint bits) { return ((float)(int)(bits & 0xffffU) + 0.5f) * (1.0f / 65536.0f); }
static inline float grain_weight(uint bits) { return ((float)(int)(bits & 0x3ffU) + 0.5f) * (2.0f / 1024.0f) - 1.0f; }

/* The hash of cell (i, j) of a field of seed `seed`, and of its grain n: one hash gives the
 * grain's place, grain_weights_hash(place) its three weights. */
static inline uint grain_cell_hash(int i, int j, uint seed) { return grain_hash(grain_hash((uint)i ^ seed) + (uint)j); }
static inline uint grain_place_hash(uint cell, int n) { return grain_hash(cell + 0x9e3779b9U * (uint)(n + 1)); }
static inline uint grain_weights_hash(uint place) { return grain_hash(place ^ 0x68e31da4U); }

/* The seeds of a pattern's two fields: the fine grains and the clumps. */
static inline uint grain_fine_seed(uint seed) { return grain_hash(seed ^ 0x3c6ef372U); }
static inline uint grain_clump_seed(uint seed) { return grain_hash(seed ^ 0xa54ff53aU); }
