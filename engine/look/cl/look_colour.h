#pragma once
/* Colour helpers shared by the film-look kernels (OpenCL C). Frames are scene-referred linear RGB:
 * values above 1 are light, not overflow, and negative values (out-of-gamut colours) are kept.
 * Nothing here clamps light (the only limits sit at +-2^64 and at the float range), and every
 * function gives finite results for finite input. */

#include "gpu/cl/sampling.h"

/* Rec.709 luminance weights: the film-look passes work on the frame in its working space, whose
 * primaries are those of Rec.709 unless the input stage says otherwise; the weights only set what
 * counts as neutral brightness. */
#define VLBR_LUMA_WEIGHTS ((float3)(0.2126f, 0.7152f, 0.0722f))

static inline float vlbr_luminance(float3 rgb) { return dot(rgb, VLBR_LUMA_WEIGHTS); }

/* Scene values are taken no further than +-2^64 (far beyond any light a frame holds) by the
 * kernels that change them, so no intermediate of a look overflows; what a control still pushes
 * past the float range ends at +-FLT_MAX, never at an infinity. Neutral controls skip both. */
#define VLBR_SCENE_LIMIT 0x1.0p64f

static inline float3 vlbr_scene_in(float3 v) { return fmin(fmax(v, (float3)(-VLBR_SCENE_LIMIT)), (float3)(VLBR_SCENE_LIMIT)); }
static inline float4 vlbr_scene_in4(float4 v) { return fmin(fmax(v, (float4)(-VLBR_SCENE_LIMIT)), (float4)(VLBR_SCENE_LIMIT)); }
/* The last guard of a step: infinities end at +-FLT_MAX, and a NaN (which no step should make
 * from finite input) at 0 rather than at an arbitrary sign. */
static inline float3 vlbr_finite(float3 v) {
  v = select(v, (float3)(0.0f), isnan(v));
  return fmin(fmax(v, (float3)(-FLT_MAX)), (float3)(FLT_MAX));
}

/* Mid grey: the pivot of the density-space operations, so that they keep a grey card's exposure. */
#define VLBR_MID_GREY 0.18f

/* The floor of the density-space operations: log2 of the value is taken at or above it, and
 * below it (down to zero and through negative values) the operation continues as the linear gain
 * it has at the floor. This keeps shadows, noise and out-of-gamut values finite and monotonic
 * instead of running off to infinite density. 2^-12 is 9.5 stops below mid grey, a density of
 * 3.6 below white: near the deepest black a print holds. */
#define VLBR_DENSITY_FLOOR (1.0f / 4096.0f)

/* log2 of a value, taken no lower than the density floor. */
static inline float3 vlbr_log2_floor(float3 v) { return log2(fmax(v, (float3)(VLBR_DENSITY_FLOOR))); }

/* Applies a curve given in log2 space: v -> exp2(curve(log2 v)) above the floor, where `log_in`
 * is vlbr_log2_floor(v) and `log_out` the curve's value there; below the floor v is scaled by the
 * floor's gain, so the curve continues linearly through 0 into negative values. */
static inline float3 vlbr_apply_log_curve(float3 v, float3 log_in, float3 log_out) {
  return vlbr_finite(v * exp2(log_out - log_in));
}

/* The source texel for destination texel (x, y, z): the same texel between textures of one size
 * (which is what running in place needs), the nearest centre-aligned one otherwise. */
static inline float4 vlbr_source_texel(VLBR_TEXTURE_RO source, int4 d, int x, int y, int z) {
  int4 s = vlbr_size(source);
  return s.x == d.x && s.y == d.y && s.z == d.z ? vlbr_read(source, x, y, z)
                                                : vlbr_nearest(source, vlbr_centre(d, x, y, z));
}

/* A working-size texture (a reduced copy, a mask, a blurred layer) at destination texel (x, y, z):
 * its own texel between textures of one size, bilinear at the centre-aligned position otherwise,
 * so a layer made at a reduced size comes back smoothly to the frame's size. */
static inline float4 vlbr_working_texel(VLBR_TEXTURE_RO t, int4 d, int x, int y, int z) {
  int4 s = vlbr_size(t);
  return s.x == d.x && s.y == d.y && s.z == d.z ? vlbr_read(t, x, y, z)
                                                : vlbr_bilinear(t, vlbr_centre(d, x, y, z).xy, min(z, s.z - 1));
}

/* vlbr_working_texel at the run of four destination texels from (x, y, z) (those past the row's
 * end repeat its last), each the value vlbr_working_texel gives it: between sizes the bilinear
 * reads share their rows and row weight, so a full-size pass over a reduced layer does that part
 * once per run. */
static inline void vlbr_working_run(VLBR_TEXTURE_RO t, int4 d, int x, int y, int z, float4* out) {
  const int4 s = vlbr_size(t);
  if (s.x == d.x && s.y == d.y && s.z == d.z) {
    for (int i = 0; i < 4; ++i) out[i] = vlbr_read(t, min(x + i, d.x - 1), y, z);
    return;
  }
  if (s.x <= 0 || s.y <= 0 || s.z <= 0) {
    for (int i = 0; i < 4; ++i) out[i] = (float4)(0.0f);
    return;
  }
  const float py = vlbr_centre(d, x, y, z).y * (float)s.y - 0.5f, fy = floor(py), wy = py - fy;
  const int zc = clamp(z, 0, s.z - 1);
  const size_t row0 = vlbr_index(s, 0, clamp((int)fy, 0, s.y - 1), zc);
  const size_t row1 = vlbr_index(s, 0, clamp((int)fy + 1, 0, s.y - 1), zc);
  for (int i = 0; i < 4; ++i) {
    const float px = vlbr_centre(d, min(x + i, d.x - 1), y, z).x * (float)s.x - 0.5f, fx = floor(px);
    const int x0 = clamp((int)fx, 0, s.x - 1), x1 = clamp((int)fx + 1, 0, s.x - 1);
    const float4 top = mix(t[row0 + x0], t[row0 + x1], px - fx);
    const float4 bottom = mix(t[row1 + x0], t[row1 + x1], px - fx);
    out[i] = mix(top, bottom, wy);
  }
}

/* How bright a texel is as a light: its largest component, negative values counting as none, so
 * out-of-gamut colours never emit and a saturated light counts as fully as a white one. */
static inline float vlbr_light_key(float3 rgb) {
  float3 v = fmax(vlbr_scene_in(rgb), (float3)(0.0f));
  return fmax(fmax(v.x, v.y), v.z);
}

/* A control value from the state held within [lo, hi]; NaN (a preset can hold anything) gives lo. */
static inline float vlbr_control(float v, float lo, float hi) { return isnan(v) ? lo : clamp(v, lo, hi); }

/* What a stage that adds light (halation, bloom) writes: the frame with the light added, or in the
 * mask view the light alone; alpha is the frame's. With nothing to add the frame is written back
 * bit for bit (the mask view then shows black). */
static inline float4 vlbr_light_added(float4 frame, float3 added, bool mask_view) {
  float3 rgb = mask_view ? added : vlbr_finite(vlbr_scene_in(frame.xyz) + added);
  return (float4)(rgb, frame.w);
}
static inline float4 vlbr_nothing_added(float4 frame, bool mask_view) {
  return mask_view ? (float4)(0.0f, 0.0f, 0.0f, frame.w) : frame;
}
