#include "engine/look/cl/look_colour.h"

/* "kernel_saturation_average": one direction of a separable chroma average that keeps each
 * texel's own luminance. Over the window of 2 size + 1 texels along `direction` (edges clamped)
 * it averages chroma (colour minus its luminance) with weights that fall with the texel's
 * saturation, 1 / (0.001 + (|chroma| / (|L| + 0.01))^2): neutral texels (black, greys, white)
 * outweigh a colour fringe by orders of magnitude, so a fringe between neutral areas loses its
 * colour instead of spreading it, while a window of one colour keeps that colour. Alpha is the
 * centre's. Between textures of different sizes the window is centred on the input texel under
 * the output texel's centre. */

/* The weight as q / (0.001 q + |chroma|^2) with q = (|l| + 0.01)^2: the same value with one
 * division and no square root. Held values (below) keep q and |chroma|^2 inside the float range. */
static inline float saturation_weight(float3 chroma, float l) {
  const float q = (fabs(l) + 0.01f) * (fabs(l) + 0.01f);
  return q / (0.001f * q + dot(chroma, chroma));
}

/* Values held to +-2^60 so that squares of chroma stay inside the float range. */
#define SATURATION_LIMIT 0x1.0p60f

static inline float3 saturation_in(float4 v) {
  return fmin(fmax(v.xyz, (float3)(-SATURATION_LIMIT)), (float3)(SATURATION_LIMIT));
}

/* Four texels' weighted chroma, one texel per lane: on a CPU device the weight of four texels
 * side by side costs what one float4 texel's does. `rgb` holds their red, green and blue, held as
 * saturation_in holds them. */
static inline void saturation_lanes(const float4* rgb, float4* sum, float4* total) {
  const float4 l = VLBR_LUMA_WEIGHTS.x * rgb[0] + VLBR_LUMA_WEIGHTS.y * rgb[1] + VLBR_LUMA_WEIGHTS.z * rgb[2];
  const float4 cr = rgb[0] - l, cg = rgb[1] - l, cb = rgb[2] - l;
  const float4 q = (fabs(l) + 0.01f) * (fabs(l) + 0.01f);
  const float4 w = q / (0.001f * q + (cr * cr + cg * cg + cb * cb));
  sum[0] += w * cr;
  sum[1] += w * cg;
  sum[2] += w * cb;
  *total += w;
}

/* The red, green and blue of four texels as lanes, held to the saturation limit. */
static inline void saturation_transpose(float4 a, float4 b, float4 c, float4 d, float4* rgb) {
  const float4 lo = (float4)(-SATURATION_LIMIT), hi = (float4)(SATURATION_LIMIT);
  rgb[0] = fmin(fmax((float4)(a.x, b.x, c.x, d.x), lo), hi);
  rgb[1] = fmin(fmax((float4)(a.y, b.y, c.y, d.y), lo), hi);
  rgb[2] = fmin(fmax((float4)(a.z, b.z, c.z, d.z), lo), hi);
}

/* Between textures of one size (the morphology passes) the item at each multiple of four along a
 * row averages the run of four texels from it, the other three nothing; the last run of a row
 * stores only the texels inside it (its reads clamp). */
#define SATURATION_RUN 4

static inline void saturation_run(VLBR_TEXTURE_RO input, VLBR_TEXTURE output, int4 s, int4 p, int size,
                                  int2 direction) {
  const int last = s.x - 1;
  const int xs[SATURATION_RUN] = {p.x, min(p.x + 1, last), min(p.x + 2, last), min(p.x + 3, last)};
  float4 sum[3] = {0.0f, 0.0f, 0.0f}, total = 0.0f;
  for (int k = -size; k <= size; ++k) {
    const size_t row = vlbr_index(s, 0, clamp(p.y + k * direction.y, 0, s.y - 1), p.z);
    float4 v[SATURATION_RUN];
    for (int i = 0; i < SATURATION_RUN; ++i) v[i] = input[row + clamp(xs[i] + k * direction.x, 0, last)];
    float4 rgb[3];
    saturation_transpose(v[0], v[1], v[2], v[3], rgb);
    saturation_lanes(rgb, sum, &total);
  }
  const size_t at = vlbr_index(s, p.x, p.y, p.z);
  float4 centre[SATURATION_RUN], c0[3];
  for (int i = 0; i < SATURATION_RUN; ++i) centre[i] = input[at + xs[i] - p.x];
  saturation_transpose(centre[0], centre[1], centre[2], centre[3], c0);
  const float4 l0 = VLBR_LUMA_WEIGHTS.x * c0[0] + VLBR_LUMA_WEIGHTS.y * c0[1] + VLBR_LUMA_WEIGHTS.z * c0[2];
  const int4 averaged = total > 0.0f;
  float4 rgb[3];
  for (int c = 0; c < 3; ++c) rgb[c] = select(c0[c], l0 + sum[c] / total, averaged);
  const float r[4] = {rgb[0].x, rgb[0].y, rgb[0].z, rgb[0].w}, g[4] = {rgb[1].x, rgb[1].y, rgb[1].z, rgb[1].w},
              b[4] = {rgb[2].x, rgb[2].y, rgb[2].z, rgb[2].w};
  const int run = min(SATURATION_RUN, s.x - p.x);
  for (int i = 0; i < run; ++i) output[at + i] = (float4)(vlbr_finite((float3)(r[i], g[i], b[i])), centre[i].w);
}

__kernel void kernel_saturation_average(VLBR_TEXTURE_RO input, VLBR_TEXTURE output, int size, int2 direction) {
  const int4 p = vlbr_position(), d = vlbr_size(output), s = vlbr_size(input);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  if (all(s.xyz == d.xyz)) {
    if (p.x % SATURATION_RUN == 0) saturation_run(input, output, s, p, size, direction);
    return;
  }
  const int4 c = vlbr_texel_under(s, d, p);
  const int cx = c.x, cy = c.y, cz = c.z;
  const float4 centre = vlbr_fetch(input, cx, cy, cz);
  const float3 c0 = saturation_in(centre);
  const float l0 = vlbr_luminance(c0);
  float3 sum = (float3)(0.0f);
  float total = 0.0f;
  for (int k = -size; k <= size; ++k) {
    const float3 v = saturation_in(vlbr_fetch(input, cx + k * direction.x, cy + k * direction.y, cz));
    const float l = vlbr_luminance(v);
    const float3 chroma = v - l;
    const float w = saturation_weight(chroma, l);
    sum += w * chroma;
    total += w;
  }
  const float3 rgb = total > 0.0f ? l0 + sum / total : c0;
  vlbr_store(output, p.x, p.y, p.z, (float4)(vlbr_finite(rgb), centre.w));
}
