#include "engine/look/cl/look_colour.h"
#include "gpu/cl/smoothstep.h"

/* The three own functions of the halation stage. The light that scatters back from the film base
 * comes only from highlights: with k the texel's light key (its largest non-negative component),
 * a texel emits from the level `high` (the Background Gain, 0.81 by default) upwards, its weight
 *
 *     w(k) = smoothstep(high, high + 2 (1 - low) + 1/64, k)
 *
 * rising over a knee that the Source Limiter `low` narrows (0: a wide, soft knee; 0.95: nearly a
 * hard limit), and its emitted light per channel is max(v - high, 0) w(k). Below `high` nothing
 * emits, so a frame wholly below it comes out as it went in. */

/* Levels held below 2^20, far above any light a frame holds, so that a level plus its knee is still
 * a wider range (at 2^64 adding the knee would change nothing and smoothstep would divide by 0). */
#define HALATION_LEVEL_LIMIT 0x1.0p20f

static inline float halation_weight(float k, float low, float high) {
  float level = vlbr_control(high, 0.0f, HALATION_LEVEL_LIMIT);
  float knee = 2.0f * (1.0f - vlbr_control(low, 0.0f, 1.0f)) + 1.0f / 64.0f;
  return vlbr_smoothstep(level, level + knee, k);
}

static inline float3 halation_emission(float3 rgb, float low, float high) {
  float3 v = fmax(vlbr_scene_in(rgb), (float3)(0.0f));
  float level = vlbr_control(high, 0.0f, HALATION_LEVEL_LIMIT);
  return fmax(v - level, (float3)(0.0f)) * halation_weight(vlbr_light_key(v), low, high);
}

/* The highlight mask at the working size: w(k) of the frame averaged over the working texel's
 * footprint, so a small light counts by its share of the texel wherever it falls in it. */
VLBR_WIDE_GROUPS
__kernel void kernel_halation_mask(VLBR_TEXTURE_RO source, VLBR_TEXTURE mask, float low, float high) {
  const int4 p = vlbr_position(), d = vlbr_size(mask), s = vlbr_size(source);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float2 size = (float2)(d.x, d.y);
  const int z = min(p.z, s.z - 1);
  /* at the frame's own size the footprint is the texel itself */
  const float4 v = s.x == d.x && s.y == d.y
                       ? vlbr_read(source, p.x, p.y, z)
                       : vlbr_box(source, (float2)(p.x, p.y) / size, (float2)(p.x + 1, p.y + 1) / size, z);
  const float w = halation_weight(vlbr_light_key(v.xyz), low, high);
  vlbr_store(mask, p.x, p.y, p.z, (float4)(w, w, w, 1.0f));
}

/* The emitted light of the working layer, which the host then blurs into the halo. */
VLBR_WIDE_GROUPS
__kernel void kernel_halation_contrast(VLBR_TEXTURE_RO layer, VLBR_TEXTURE work, float low, float high) {
  const int4 p = vlbr_position(), d = vlbr_size(work);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float4 v = vlbr_working_texel(layer, d, p.x, p.y, p.z);
  vlbr_store(work, p.x, p.y, p.z, (float4)(halation_emission(v.xyz, low, high), v.w));
}

/* The bilinear footprint of destination texel p in a working texture of size w (centre-aligned,
 * edges clamped): four texel indices and two weights, worked out once for both working textures
 * the layer pass reads, in plain arithmetic. vlbr_working_texel's general sampler (floor, mix and
 * a clamp per tap, each out of line on PoCL's CPU device) cost that pass at UHD most of its time. */
typedef struct {
  size_t i00, i10, i01, i11;
  float fx, fy;
} halation_footprint;

static inline halation_footprint halation_footprint_at(int4 w, int4 d, int4 p) {
  const float qx = ((float)p.x + 0.5f) / (float)d.x * (float)w.x - 0.5f;
  const float qy = ((float)p.y + 0.5f) / (float)d.y * (float)w.y - 0.5f;
  /* q >= -0.5, so truncating q + 1 is floor(q) + 1 */
  const int x0 = (int)(qx + 1.0f) - 1, y0 = (int)(qy + 1.0f) - 1, z = min(p.z, w.z - 1);
  const int xa = clamp(x0, 0, w.x - 1), xb = clamp(x0 + 1, 0, w.x - 1);
  const int ya = clamp(y0, 0, w.y - 1), yb = clamp(y0 + 1, 0, w.y - 1);
  halation_footprint f = {vlbr_index(w, xa, ya, z), vlbr_index(w, xb, ya, z), vlbr_index(w, xa, yb, z),
                          vlbr_index(w, xb, yb, z), qx - (float)x0, qy - (float)y0};
  return f;
}

static inline float4 halation_bilinear(VLBR_TEXTURE_RO t, halation_footprint f) {
  const float4 top = t[f.i00] + (t[f.i10] - t[f.i00]) * f.fx;
  const float4 bottom = t[f.i01] + (t[f.i11] - t[f.i01]) * f.fx;
  return top + (bottom - top) * f.fy;
}

/* The blurred emission and the blurred mask at destination texel p: their own texels where the
 * working size is the frame's, bilinear otherwise. */
static inline void halation_working_reads(VLBR_TEXTURE_RO work, VLBR_TEXTURE_RO mask, int4 d, int4 p, float4* h,
                                          float4* m) {
  const int4 w = vlbr_size(work);
  if (any(w.xyz != vlbr_size(mask).xyz) || w.x <= 0 || w.y <= 0 || w.z <= 0) {
    *h = vlbr_working_texel(work, d, p.x, p.y, p.z);
    *m = vlbr_working_texel(mask, d, p.x, p.y, p.z);
  } else if (all(w.xyz == d.xyz)) {
    const size_t at = vlbr_index(w, p.x, p.y, p.z);
    *h = work[at];
    *m = mask[at];
  } else {
    const halation_footprint f = halation_footprint_at(w, d, p);
    *h = halation_bilinear(work, f);
    *m = halation_bilinear(mask, f);
  }
}

/* The halated frame. `work` holds the blurred emission: red spread widest, green by the hue share
 * of that radius, blue not at all; `mask` the blurred highlight mask. The halo is
 *
 *     red   = g h.r
 *     green = g (0.9 min(h.g, h.r) + 0.1 h.r) (1 - response / 2)
 *     blue  = 0,     g = opacity (1 + power) (1 + global_diffusion m.r / 4) hold
 *
 * so it is red-orange: green never reaches red, and a tenth of the red halo's spread joins it, so
 * the halo's far reach is orange too rather than pure red. `response` = 1 / (power - power_min + 1)
 * lets a stronger halo turn slightly yellower; `global_diffusion` also lifts it where the wide
 * highlight mask reaches; on a texel that is itself a light above `threshold`, `hold` keeps the
 * halo back by up to a half (the texel already holds its own light). `blue_comp` takes blue away
 * under the halo (never below zero for a non-negative blue). At opacity 0 the frame is copied
 * unchanged. The mask view writes the light added (the result
 * minus the frame). The frame is read only at the texel written; `layer`, `low` and `high` have
 * already shaped the textures it reads and are not needed again here. */
VLBR_WIDE_GROUPS
__kernel void kernel_halation_layer(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, VLBR_TEXTURE_RO layer,
                                    VLBR_TEXTURE_RO work, VLBR_TEXTURE_RO mask, vlbr_bool mask_view, float opacity,
                                    float threshold, float low, float high, float global_diffusion, float response,
                                    float blue_comp, float power) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float4 s = vlbr_source_texel(source, d, p.x, p.y, p.z);
  const float strength = vlbr_control(opacity, 0.0f, 1.0f);
  if (strength == 0.0f) {
    destination[vlbr_index(d, p.x, p.y, p.z)] = vlbr_nothing_added(s, mask_view);
    return;
  }
  float4 halo, spread;
  halation_working_reads(work, mask, d, p, &halo, &spread);
  const float3 h = fmax(vlbr_scene_in(halo.xyz), (float3)(0.0f));
  const float reach = vlbr_control(spread.x, 0.0f, 1.0f);
  const float lift = 1.0f + 0.25f * vlbr_control(global_diffusion, 0.0f, 16.0f) * reach;
  const float gain = vlbr_control(1.0f + power, 0.0f, 64.0f) * strength;
  const float green_share = 1.0f - 0.5f * vlbr_control(response, 1.0f / 64.0f, 1.0f);
  const float3 v = vlbr_scene_in(s.xyz);
  const float t = vlbr_control(threshold, 0.0f, HALATION_LEVEL_LIMIT);
  const float hold = 1.0f - 0.5f * vlbr_smoothstep(t, t + 1.0f, vlbr_light_key(v));
  const float red = gain * hold * lift * h.x;
  const float green = gain * hold * lift * (0.9f * fmin(h.y, h.x) + 0.1f * h.x) * green_share;
  const float blue = -vlbr_control(blue_comp, 0.0f, 1.0f) * fmin(fmax(v.z, 0.0f), 0.5f * red);
  destination[vlbr_index(d, p.x, p.y, p.z)] = vlbr_light_added(s, vlbr_finite((float3)(red, green, blue)), mask_view);
}
