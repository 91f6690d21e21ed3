/* "kernel_convolve2_line": one direction of the fast blur. Each of the `count` sample pairs reads
 * the input linearly interpolated at +/- offsets[i] texels along `direction` from the output
 * texel's centre-aligned position and adds weights[i] times both reads: one interpolated read at a
 * fractional offset takes two neighbouring taps of the folded Gaussian at once. Red, green and
 * blue are blurred; alpha is the input's at the centre. Edges clamp. */

#include "gpu/cl/sampling.h"

/* Between input and output of one size along an axis-aligned direction (every pass of the fast
 * blur) the reads fall on texel rows, so pair i at offset o = k + f (k = floor(o)) is the two taps
 * k and k + 1 on each side, weighted w (1 - f) and w f: the Gaussian's own taps, each read once.
 *
 * Such a pass computes a run of four texels of a row per work-item, two by two as float8: on a CPU
 * device a float4 fills half of a vector register and every texel repeated the pair's uniform
 * work (weights, addresses), which together cost more than the reads. The grid stays one item per
 * texel; the item at a multiple of four computes its run, the other three have nothing to do.
 * Runs that reach past an edge, and a short run at the end of a row, go texel by texel with
 * clamped reads and the same arithmetic. */
#define CONVOLVE_RUN 4

/* The pair's two taps per side, as weights of the nearer and the farther texel. */
static inline int convolve2_taps(__global const float* weights, __global const float* offsets, int i, float* near,
                                 float* far) {
  const float o = offsets[i];
  const int k = (int)o;
  const float f = o - (float)k;
  *near = weights[i] * (1.0f - f);
  *far = weights[i] * f;
  return k;
}

/* Two texels in a row from `at` on: a float8 fills a CPU's vector register. */
static inline float8 convolve2_pair_read(VLBR_TEXTURE_RO input, size_t at) { return (float8)(input[at], input[at + 1]); }

/* The run's texels from `at` on, two by two into `sum`. */
static inline void convolve2_run(VLBR_TEXTURE_RO input, size_t at, long step, __global const float* weights,
                                 __global const float* offsets, int count, float8* sum) {
  for (int h = 0; h < CONVOLVE_RUN / 2; ++h) sum[h] = 0.0f;
  for (int i = 0; i < count; ++i) {
    float near, far;
    const long k = convolve2_taps(weights, offsets, i, &near, &far);
    const size_t a0 = at + step * k, a1 = at - step * k, b0 = at + step * (k + 1), b1 = at - step * (k + 1);
#pragma unroll
    for (int h = 0; h < CONVOLVE_RUN / 2; ++h) {
      const size_t t = 2 * (size_t)h;
      const float8 a = convolve2_pair_read(input, a0 + t) + convolve2_pair_read(input, a1 + t);
      const float8 b = convolve2_pair_read(input, b0 + t) + convolve2_pair_read(input, b1 + t);
      sum[h] += near * a + far * b;
    }
  }
}

/* One texel, its reads clamped to the line of n texels from `base` by `stride`. */
static inline float4 convolve2_texel(VLBR_TEXTURE_RO input, size_t base, size_t stride, int origin, int n,
                                     __global const float* weights, __global const float* offsets, int count) {
  float4 sum = 0.0f;
  for (int i = 0; i < count; ++i) {
    float near, far;
    const int k = convolve2_taps(weights, offsets, i, &near, &far);
    const float4 a = input[base + stride * clamp(origin + k, 0, n - 1)] + input[base + stride * clamp(origin - k, 0, n - 1)];
    const float4 b = input[base + stride * clamp(origin + k + 1, 0, n - 1)] +
                     input[base + stride * clamp(origin - k - 1, 0, n - 1)];
    sum += near * a + far * b;
  }
  sum.w = input[base + stride * origin].w;
  return sum;
}

/* The run of four texels of row y from x on. */
static inline void convolve2_row_run(VLBR_TEXTURE_RO input, VLBR_TEXTURE output, int4 s, int x, int y, int z,
                                     __global const float* weights, __global const float* offsets, int count,
                                     int horizontal) {
  const int n = horizontal ? s.x : s.y;
  const int origin = horizontal ? x : y;
  const size_t base = vlbr_index(s, horizontal ? 0 : x, horizontal ? y : 0, z);
  const size_t stride = horizontal ? 1 : (size_t)s.x;
  const size_t at = vlbr_index(s, x, y, z);
  /* offsets[i] lies in [2i, 2i + 1], so no read reaches farther than 2 count + 1 texels (plus the
   * run's own length along a row). */
  const int reach = 2 * count + 1;
  const int last = horizontal ? origin + CONVOLVE_RUN - 1 : origin;
  if (x + CONVOLVE_RUN <= s.x && origin >= reach && last + reach < n) {
    float8 sum[CONVOLVE_RUN / 2];
    convolve2_run(input, at, (long)stride, weights, offsets, count, sum);
#pragma unroll
    for (int h = 0; h < CONVOLVE_RUN / 2; ++h) {
      const size_t t = at + 2 * (size_t)h;
      output[t] = (float4)(sum[h].s012, input[t].w);
      output[t + 1] = (float4)(sum[h].s456, input[t + 1].w);
    }
    return;
  }
  const int run = min(CONVOLVE_RUN, s.x - x);
  for (int t = 0; t < run; ++t) {
    output[at + t] = convolve2_texel(input, horizontal ? base : base + t, stride, origin + (horizontal ? t : 0), n,
                                     weights, offsets, count);
  }
}

/* The vertical pass reads each of its rows once for a block of four runs, four rows high: row
 * y + j adds into each of the block's rows with the Gaussian's tap at its distance, so a read
 * serves four outputs instead of one. The taps come from the pairs (a pair's two taps, the centre's
 * read from both sides counted twice), padded with zeros so that every row adds into every output
 * row without a test. FastBlur never passes more pairs than its tap limit. */
#define CONVOLVE_MAX_PAIRS 17
#define CONVOLVE_BLOCK 4

static inline void convolve2_column_block(VLBR_TEXTURE_RO input, VLBR_TEXTURE output, int4 s, int x, int y, int z,
                                          __global const float* weights, __global const float* offsets, int count) {
  float taps[2 * CONVOLVE_MAX_PAIRS + CONVOLVE_BLOCK + 1];
  const int reach = 2 * count;
  for (int j = 0; j < 2 * CONVOLVE_MAX_PAIRS + CONVOLVE_BLOCK + 1; ++j) taps[j] = 0.0f;
  for (int i = 0; i < count; ++i) {
    float near, far;
    /* Held inside the table whatever the offsets say (they lie in [2i, 2i + 1]). */
    const int k = clamp(convolve2_taps(weights, offsets, i, &near, &far), 0, 2 * CONVOLVE_MAX_PAIRS);
    taps[k] += near;
    taps[k + 1] += far;
  }
  taps[0] *= 2.0f;
  float8 sum[CONVOLVE_BLOCK][CONVOLVE_RUN / 2];
#pragma unroll
  for (int r = 0; r < CONVOLVE_BLOCK; ++r) {
#pragma unroll
    for (int h = 0; h < CONVOLVE_RUN / 2; ++h) sum[r][h] = 0.0f;
  }
  for (int j = -reach; j < reach + CONVOLVE_BLOCK; ++j) {
    const size_t row = vlbr_index(s, x, y + j, z);
    float8 v[CONVOLVE_RUN / 2];
#pragma unroll
    for (int h = 0; h < CONVOLVE_RUN / 2; ++h) v[h] = convolve2_pair_read(input, row + 2 * (size_t)h);
#pragma unroll
    for (int r = 0; r < CONVOLVE_BLOCK; ++r) {
      const float w = taps[abs(j - r)];
#pragma unroll
      for (int h = 0; h < CONVOLVE_RUN / 2; ++h) sum[r][h] += w * v[h];
    }
  }
#pragma unroll
  for (int r = 0; r < CONVOLVE_BLOCK; ++r) {
    const size_t at = vlbr_index(s, x, y + r, z);
#pragma unroll
    for (int h = 0; h < CONVOLVE_RUN / 2; ++h) {
      const size_t t = at + 2 * (size_t)h;
      output[t] = (float4)(sum[r][h].s012, input[t].w);
      output[t + 1] = (float4)(sum[r][h].s456, input[t + 1].w);
    }
  }
}

static inline void convolve2_aligned(VLBR_TEXTURE_RO input, VLBR_TEXTURE output, int4 s, int4 p,
                                     __global const float* weights, __global const float* offsets, int count,
                                     int horizontal) {
  if (p.x % CONVOLVE_RUN != 0) return;
  if (horizontal) {
    convolve2_row_run(input, output, s, p.x, p.y, p.z, weights, offsets, count, 1);
    return;
  }
  if (p.y % CONVOLVE_BLOCK != 0) return;
  const int reach = 2 * count + 1;
  if (count <= CONVOLVE_MAX_PAIRS && p.x + CONVOLVE_RUN <= s.x && p.y >= reach &&
      p.y + CONVOLVE_BLOCK - 1 + reach < s.y) {
    convolve2_column_block(input, output, s, p.x, p.y, p.z, weights, offsets, count);
    return;
  }
  const int rows = min(CONVOLVE_BLOCK, s.y - p.y);
  for (int r = 0; r < rows; ++r) convolve2_row_run(input, output, s, p.x, p.y + r, p.z, weights, offsets, count, 0);
}

__kernel void kernel_convolve2_line(VLBR_TEXTURE_RO input, VLBR_TEXTURE output, __global const float* weights,
                                    __global const float* offsets, int count, float2 direction) {
  const int4 p = vlbr_position(), d = vlbr_size(output), s = vlbr_size(input);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  if (s.x == d.x && s.y == d.y && s.z == d.z && (direction.x == 0.0f) != (direction.y == 0.0f)) {
    convolve2_aligned(input, output, s, p, weights, offsets, count, direction.x != 0.0f);
    return;
  }
  const float4 uvw = vlbr_centre(d, p.x, p.y, p.z);
  const int z = clamp((int)floor(uvw.z * s.z), 0, s.z - 1);
  const float2 step = direction / (float2)(s.x, s.y); /* one input texel in normalised units */
  float4 sum = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float2 o = step * offsets[i];
    sum += weights[i] * (vlbr_bilinear(input, uvw.xy + o, z) + vlbr_bilinear(input, uvw.xy - o, z));
  }
  sum.w = vlbr_bilinear(input, uvw.xy, z).w;
  vlbr_store(output, p.x, p.y, p.z, sum);
}
