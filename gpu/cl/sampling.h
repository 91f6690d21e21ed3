#pragma once
/* Texture access for OpenCL C kernels (not C++). A texture argument is VLBR_TEXTURE: a buffer
 * whose first float4 is the header {width, height, depth, format} and whose texels follow,
 * row-major. Sizes and positions are int; normalised coordinates are centre-aligned (texel i of
 * n has its centre at (i + 0.5) / n) and every sampler clamps at the edges. */

#include "gpu/abi/velumbra_abi.h"

/* Work-groups of 128 work-items along a row, in place of the SIMD width's 8, for the passes that
 * measured faster so (the halation's, the generic blur, morphology and resampling passes): PoCL's
 * CPU device pays a fixed cost per group (pocl_set_default_rm alone was 7% of the halation at HD in
 * groups of 8, 0.5% in groups of 128), and a one-float-per-work-item pass vectorises only in
 * groups wider than 8 (gpu/opencl/compute_size.h). */
#define VLBR_WIDE_GROUPS __attribute__((work_group_size_hint(128, 1, 1)))

/* (width, height, depth, format) */
static inline int4 vlbr_size(VLBR_TEXTURE_RO t) { return as_int4(t[0]); }

/* The thread's texel position in a dispatch over a texture's size. */
static inline int4 vlbr_position(void) {
  return (int4)((int)get_global_id(0), (int)get_global_id(1), (int)get_global_id(2), 0);
}

static inline bool vlbr_inside(int4 size, int x, int y, int z) {
  return x >= 0 && y >= 0 && z >= 0 && x < size.x && y < size.y && z < size.z;
}

static inline size_t vlbr_index(int4 size, int x, int y, int z) {
  return 1 + (size_t)x + (size_t)size.x * ((size_t)y + (size_t)size.y * (size_t)z);
}

/* The texel at a position known to be inside. */
static inline float4 vlbr_read(VLBR_TEXTURE_RO t, int x, int y, int z) { return t[vlbr_index(vlbr_size(t), x, y, z)]; }

/* The texel at a position clamped to the edges; zero for an empty texture, which has no texel to
 * clamp to (clamping to -1 would read the header or memory before the buffer). */
static inline float4 vlbr_fetch(VLBR_TEXTURE_RO t, int x, int y, int z) {
  int4 s = vlbr_size(t);
  if (s.x <= 0 || s.y <= 0 || s.z <= 0) return (float4)(0.0f);
  return t[vlbr_index(s, clamp(x, 0, s.x - 1), clamp(y, 0, s.y - 1), clamp(z, 0, s.z - 1))];
}

/* The texel a per-pixel pass reads at its own position p (x, y, z >= 0) of a destination of size d,
 * where `at` is vlbr_index(d, p): that texel of a source of the destination's size, the edge of a
 * smaller one; the texture holds at least one texel. Without a branch of its own (vlbr_fetch's),
 * and reusing the destination's index where the sizes agree: recomputing the clamped index cost a
 * tenth of a lookup pass such as the stream transform on PoCL's CPU device. */
static inline float4 vlbr_read_clamped(VLBR_TEXTURE_RO t, int4 d, int4 p, size_t at) {
  int4 s = vlbr_size(t);
  return all(s.xyz == d.xyz) ? t[at] : t[vlbr_index(s, min(p.x, s.x - 1), min(p.y, s.y - 1), min(p.z, s.z - 1))];
}

/* Writes a texel; a position outside the texture (past the grid's rounded-up edge) is ignored. */
static inline void vlbr_store(VLBR_TEXTURE t, int x, int y, int z, float4 value) {
  int4 s = vlbr_size(t);
  if (vlbr_inside(s, x, y, z)) t[vlbr_index(s, x, y, z)] = value;
}

/* The normalised centre of texel (x, y, z) of a texture of that size. Reading a source of another
 * size there gives texel coordinate (x + 0.5) * source / destination - 0.5. */
static inline float4 vlbr_centre(int4 size, int x, int y, int z) {
  return (float4)(((float)x + 0.5f) / (float)size.x, ((float)y + 0.5f) / (float)size.y,
                  ((float)z + 0.5f) / (float)size.z, 0.0f);
}

/* The position of the texel of a texture of size s under texel p of a texture of size d: p itself
 * along every axis where the sizes agree, the nearest centre-aligned texel where they differ (the
 * centre of a window that a pass reads around each texel it writes). */
static inline int4 vlbr_texel_under(int4 s, int4 d, int4 p) {
  const float4 uvw = vlbr_centre(d, p.x, p.y, p.z);
  return (int4)(s.x == d.x ? p.x : (int)floor(uvw.x * s.x), s.y == d.y ? p.y : (int)floor(uvw.y * s.y),
                s.z == d.z ? p.z : (int)floor(uvw.z * s.z), 0);
}

static inline float4 vlbr_nearest(VLBR_TEXTURE_RO t, float4 uvw) {
  int4 s = vlbr_size(t);
  return vlbr_fetch(t, (int)floor(uvw.x * s.x), (int)floor(uvw.y * s.y), (int)floor(uvw.z * s.z));
}

/* The bilinear and bicubic reads test for an empty texture (which reads as zero) and clamp each
 * row and column index once, then read the texels directly: through vlbr_fetch every tap reread
 * the size, tested again and clamped both indices, work PoCL's CPU device did not hoist. The
 * bilinear read is always inlined: PoCL otherwise calls it out of line, which cost a pass that
 * reads working textures at the frame's size (the halation's layer at UHD) most of its time. */
__attribute__((always_inline)) static inline float4 vlbr_bilinear(VLBR_TEXTURE_RO t, float2 uv, int z) {
  int4 s = vlbr_size(t);
  if (s.x <= 0 || s.y <= 0 || s.z <= 0) return (float4)(0.0f);
  float2 p = uv * (float2)(s.x, s.y) - 0.5f;
  float2 f = floor(p);
  float2 w = p - f;
  int x = (int)f.x, y = (int)f.y;
  int x0 = clamp(x, 0, s.x - 1), x1 = clamp(x + 1, 0, s.x - 1);
  size_t row0 = vlbr_index(s, 0, clamp(y, 0, s.y - 1), clamp(z, 0, s.z - 1));
  size_t row1 = vlbr_index(s, 0, clamp(y + 1, 0, s.y - 1), clamp(z, 0, s.z - 1));
  float4 top = mix(t[row0 + x0], t[row0 + x1], w.x);
  float4 bottom = mix(t[row1 + x0], t[row1 + x1], w.x);
  return mix(top, bottom, w.y);
}

/* Catmull-Rom weights of the four taps around a sample at fraction f past the second tap. */
static inline float4 vlbr_catmull_rom(float f) {
  float f2 = f * f, f3 = f2 * f;
  return (float4)(-0.5f * f3 + f2 - 0.5f * f, 1.5f * f3 - 2.5f * f2 + 1.0f, -1.5f * f3 + 2.0f * f2 + 0.5f * f,
                  0.5f * f3 - 0.5f * f2);
}

static inline float4 vlbr_bicubic(VLBR_TEXTURE_RO t, float2 uv, int z) {
  int4 s = vlbr_size(t);
  if (s.x <= 0 || s.y <= 0 || s.z <= 0) return (float4)(0.0f);
  float2 p = uv * (float2)(s.x, s.y) - 0.5f;
  float2 f = floor(p);
  float4 wx = vlbr_catmull_rom(p.x - f.x), wy = vlbr_catmull_rom(p.y - f.y);
  float wxs[4] = {wx.x, wx.y, wx.z, wx.w}, wys[4] = {wy.x, wy.y, wy.z, wy.w};
  int x0 = (int)f.x - 1, y0 = (int)f.y - 1, zc = clamp(z, 0, s.z - 1);
  int xs[4];
  for (int i = 0; i < 4; ++i) xs[i] = clamp(x0 + i, 0, s.x - 1);
  float4 sum = 0.0f;
  for (int j = 0; j < 4; ++j) {
    size_t row = vlbr_index(s, 0, clamp(y0 + j, 0, s.y - 1), zc);
    float4 acc = 0.0f;
    for (int i = 0; i < 4; ++i) acc += wxs[i] * t[row + xs[i]];
    sum += wys[j] * acc;
  }
  return sum;
}

/* The mean of the texels whose centres lie in the normalised rectangle [lo, hi) of slice z (the
 * footprint of a destination texel when reducing); the nearest texel when none does. */
static inline float4 vlbr_box(VLBR_TEXTURE_RO t, float2 lo, float2 hi, int z) {
  int4 s = vlbr_size(t);
  int x0 = max((int)ceil(lo.x * s.x - 0.5f), 0), x1 = min((int)ceil(hi.x * s.x - 0.5f), s.x);
  int y0 = max((int)ceil(lo.y * s.y - 0.5f), 0), y1 = min((int)ceil(hi.y * s.y - 0.5f), s.y);
  if (x1 <= x0 || y1 <= y0) {
    float2 mid = 0.5f * (lo + hi);
    return vlbr_nearest(t, (float4)(mid.x, mid.y, ((float)z + 0.5f) / (float)s.z, 0.0f));
  }
  float4 sum = 0.0f;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) sum += vlbr_read(t, x, y, z);
  }
  return sum / (float)((x1 - x0) * (y1 - y0));
}

/* Trilinear at texel coordinate p of a 3D texture (texel i has its centre at i), clamped at the
 * edges. A coordinate on a texel centre gives that texel exactly (its weights are 0). */
static inline float4 vlbr_trilinear_texel(VLBR_TEXTURE_RO t, float4 p) {
  float4 f = floor(p);
  float4 w = p - f;
  int x = (int)f.x, y = (int)f.y, z = (int)f.z;
  float4 c00 = mix(vlbr_fetch(t, x, y, z), vlbr_fetch(t, x + 1, y, z), w.x);
  float4 c10 = mix(vlbr_fetch(t, x, y + 1, z), vlbr_fetch(t, x + 1, y + 1, z), w.x);
  float4 c01 = mix(vlbr_fetch(t, x, y, z + 1), vlbr_fetch(t, x + 1, y, z + 1), w.x);
  float4 c11 = mix(vlbr_fetch(t, x, y + 1, z + 1), vlbr_fetch(t, x + 1, y + 1, z + 1), w.x);
  return mix(mix(c00, c10, w.y), mix(c01, c11, w.y), w.z);
}

/* Trilinear over a 3D texture at normalised coordinates. Colour lookups in a LUT grid go through
 * vlbr_lut3d (gpu/cl/lut_sampling.h), whose grid points are values, not texel centres. */
static inline float4 vlbr_trilinear(VLBR_TEXTURE_RO t, float4 uvw) {
  int4 s = vlbr_size(t);
  return vlbr_trilinear_texel(t, uvw * (float4)(s.x, s.y, s.z, 1) - 0.5f);
}
