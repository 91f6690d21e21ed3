#pragma once
/* Colour helpers shared by the film-look kernels (OpenCL C). Frames are scene-referred linear RGB:
 * values above 1 are light, not overflow, and negative values (out-of-gamut colours) are kept.
 * Nothing here clamps from above, and every function gives finite results for finite input. */

#include "gpu/cl/sampling.h"

/* Rec.709 luminance weights: the film-look passes work on the frame in its working space, whose
 * primaries are those of Rec.709 unless the input stage says otherwise; the weights only set what
 * counts as neutral brightness. */
#define VLBR_LUMA_WEIGHTS ((float3)(0.2126f, 0.7152f, 0.0722f))

static inline float vlbr_luminance(float3 rgb) { return dot(rgb, VLBR_LUMA_WEIGHTS); }

/* Mid grey: the pivot of the density-space operations, so that they keep a grey card's exposure. */
#define VLBR_MID_GREY 0.18f

/* The floor of the density-space operations: log2 of the value is taken at or above it, and
 * below it (down to zero and through negative values) the operation continues as the linear gain
 * it has at the floor. This keeps shadows, noise and out-of-gamut values finite and monotonic
 * instead of running off to infinite density. 2^-12 is about 12 stops below mid grey, darker than
 * any print can render. */
#define VLBR_DENSITY_FLOOR (1.0f / 4096.0f)

/* log2 of a value, taken no lower than the density floor. */
static inline float3 vlbr_log2_floor(float3 v) { return log2(fmax(v, (float3)(VLBR_DENSITY_FLOOR))); }

/* The gain that maps v to exp2(curve(log2 v)) for v above the floor, given the curve's output
 * `log_out` at max(v, floor): continued below the floor as the floor's gain. */
static inline float3 vlbr_gain_from_log(float3 v, float3 log_out) {
  float3 at = fmax(v, (float3)(VLBR_DENSITY_FLOOR));
  return exp2(log_out) / at;
}

/* The source texel for destination texel (x, y, z): the same texel between textures of one size
 * (which is what running in place needs), the nearest centre-aligned one otherwise. */
static inline float4 vlbr_source_texel(VLBR_TEXTURE_RO source, int4 d, int x, int y, int z) {
  int4 s = vlbr_size(source);
  return s.x == d.x && s.y == d.y && s.z == d.z ? vlbr_read(source, x, y, z)
                                                : vlbr_nearest(source, vlbr_centre(d, x, y, z));
}
