/* Resampling copies: destination texel (x, y, z) reads the source at its centre-aligned normalised
 * position, edges clamped; the slices of a 3D texture map to the nearest source slice. All four
 * components are resampled. The weights of every filter sum to 1, so a constant image stays
 * constant. A destination is never read, so these passes run in place only between equal sizes.
 * Between textures of one size every filter gives the texel itself, so those copy it (the bloom's
 * working copy of an HD frame at its default working height is one). */

#include "gpu/cl/sampling.h"

static inline bool resample_same_size(int4 s, int4 d) { return s.x == d.x && s.y == d.y && s.z == d.z; }

/* The nearest source slice of destination slice z. */
static inline int resample_slice(int4 s, int4 d, int z) {
  return clamp((int)floor(((float)z + 0.5f) * (float)s.z / (float)d.z), 0, s.z - 1);
}

VLBR_WIDE_GROUPS
__kernel void kernel_bilinear(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination) {
  const int4 p = vlbr_position(), d = vlbr_size(destination), s = vlbr_size(source);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const size_t at = vlbr_index(d, p.x, p.y, p.z);
  destination[at] = resample_same_size(s, d)
                        ? source[at]
                        : vlbr_bilinear(source, vlbr_centre(d, p.x, p.y, p.z).xy, resample_slice(s, d, p.z));
}

/* Catmull-Rom: sharp and interpolating (read at a texel's own centre it returns that texel), so
 * next to a step it can overshoot.
 *
 * An enlargement along x (a blur's reduced copy brought back) runs four texels of a row per
 * work-item: the item at a multiple of four computes its run, the other three nothing. Where the
 * run lies within one source interval (every run of an enlargement by 4 or more) its four texels
 * share the 4 x 4 source block and its row weights, so the block's columns are weighed by row once
 * and each texel only weighs the four column sums: a quarter of the reads. Other runs go texel by
 * texel. */
static inline void bicubic_enlarge_run(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, int4 s, int4 d, int4 p) {
  const size_t at = vlbr_index(d, p.x, p.y, p.z);
  const int run = min(4, d.x - p.x), z = resample_slice(s, d, p.z);
  const float4 uv = vlbr_centre(d, p.x, p.y, p.z);
  const float first = uv.x * (float)s.x - 0.5f;
  const float last = vlbr_centre(d, p.x + run - 1, p.y, p.z).x * (float)s.x - 0.5f;
  if (floor(first) != floor(last)) {
    for (int t = 0; t < run; ++t) destination[at + t] = vlbr_bicubic(source, vlbr_centre(d, p.x + t, p.y, p.z).xy, z);
    return;
  }
  const float py = uv.y * (float)s.y - 0.5f, fy = floor(py);
  const float4 wy = vlbr_catmull_rom(py - fy);
  const float wys[4] = {wy.x, wy.y, wy.z, wy.w};
  const int x0 = (int)floor(first) - 1, y0 = (int)fy - 1;
  float4 columns[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int j = 0; j < 4; ++j) {
    const size_t row = vlbr_index(s, 0, clamp(y0 + j, 0, s.y - 1), z);
    for (int i = 0; i < 4; ++i) columns[i] += wys[j] * source[row + clamp(x0 + i, 0, s.x - 1)];
  }
  for (int t = 0; t < run; ++t) {
    const float px = vlbr_centre(d, p.x + t, p.y, p.z).x * (float)s.x - 0.5f;
    const float4 wx = vlbr_catmull_rom(px - floor(px));
    destination[at + t] = wx.x * columns[0] + wx.y * columns[1] + wx.z * columns[2] + wx.w * columns[3];
  }
}

__kernel void kernel_bicubic(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination) {
  const int4 p = vlbr_position(), d = vlbr_size(destination), s = vlbr_size(source);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const size_t at = vlbr_index(d, p.x, p.y, p.z);
  if (resample_same_size(s, d)) {
    destination[at] = source[at];
  } else if (s.x < d.x && s.x > 0 && s.y > 0 && s.z > 0) {
    if (p.x % 4 == 0) bicubic_enlarge_run(source, destination, s, d, p);
  } else {
    destination[at] = vlbr_bicubic(source, vlbr_centre(d, p.x, p.y, p.z).xy, resample_slice(s, d, p.z));
  }
}

/* The mean of the source texels under the destination texel's footprint (the nearest texel for
 * an enlargement). */
__kernel void kernel_box_average(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination) {
  const int4 p = vlbr_position(), d = vlbr_size(destination), s = vlbr_size(source);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const size_t at = vlbr_index(d, p.x, p.y, p.z);
  const float2 size = (float2)(d.x, d.y);
  destination[at] = resample_same_size(s, d)
                        ? source[at]
                        : vlbr_box(source, (float2)(p.x, p.y) / size, (float2)(p.x + 1, p.y + 1) / size,
                                   resample_slice(s, d, p.z));
}
