/* Resampling copies: destination texel (x, y, z) reads the source at its centre-aligned normalised
 * position, edges clamped; the slices of a 3D texture map to the nearest source slice. All four
 * components are resampled. The weights of every filter sum to 1, so a constant image stays
 * constant. A destination is never read, so these passes run in place only between equal sizes. */

#include "gpu/cl/sampling.h"

/* The nearest source slice of destination slice z. */
static inline int resample_slice(int4 s, int4 d, int z) {
  return clamp((int)floor(((float)z + 0.5f) * (float)s.z / (float)d.z), 0, s.z - 1);
}

VLBR_WIDE_GROUPS
__kernel void kernel_bilinear(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination) {
  const int4 p = vlbr_position(), d = vlbr_size(destination), s = vlbr_size(source);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  vlbr_store(destination, p.x, p.y, p.z, vlbr_bilinear(source, vlbr_centre(d, p.x, p.y, p.z).xy, resample_slice(s, d, p.z)));
}

/* Catmull-Rom: sharp and interpolating (read at a texel's own centre it returns that texel), so
 * next to a step it can overshoot. */
__kernel void kernel_bicubic(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination) {
  const int4 p = vlbr_position(), d = vlbr_size(destination), s = vlbr_size(source);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  vlbr_store(destination, p.x, p.y, p.z, vlbr_bicubic(source, vlbr_centre(d, p.x, p.y, p.z).xy, resample_slice(s, d, p.z)));
}

/* The mean of the source texels under the destination texel's footprint (the nearest texel for
 * an enlargement). */
__kernel void kernel_box_average(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination) {
  const int4 p = vlbr_position(), d = vlbr_size(destination), s = vlbr_size(source);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float2 size = (float2)(d.x, d.y);
  vlbr_store(destination, p.x, p.y, p.z,
             vlbr_box(source, (float2)(p.x, p.y) / size, (float2)(p.x + 1, p.y + 1) / size, resample_slice(s, d, p.z)));
}
