#include "engine/look/cl/look_colour.h"

/* The own functions of the bloom stage, in the order the stage runs them. The emitter, its
 * inverse mask and the masked glow have the working size; only "kernel_glowBlender" writes the
 * frame's size. */

/* The emitting light: a texel emits by how far its light key k exceeds `threshold`, through a soft
 * knee of width w = falloff x threshold above it (excess x: x^2 / 2w inside the knee, x - w/2
 * beyond it, so the response and its slope are continuous), keeping its own colour. Nothing at or
 * below the threshold emits; negative values never do. */
__kernel void kernel_glowUpperThreshold(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, float threshold,
                                        float falloff) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float4 s = vlbr_working_texel(source, d, p.x, p.y, p.z);
  const float3 v = fmax(vlbr_scene_in(s.xyz), (float3)(0.0f));
  const float k = vlbr_light_key(v);
  const float t = vlbr_control(threshold, 0.0f, VLBR_SCENE_LIMIT);
  const float w = vlbr_control(falloff, 0.0f, 1.0f) * t;
  const float x = k - t;
  float emitted = 0.0f;
  if (x > 0.0f) emitted = x < w ? x * x / (2.0f * w) : x - 0.5f * w;
  const float3 e = k > 0.0f ? v * (emitted / k) : (float3)(0.0f);
  vlbr_store(destination, p.x, p.y, p.z, (float4)(vlbr_finite(e), s.w));
}

/* The emitting area as a mask in [0, 1] (its light key, saturating at 1), reversed when asked:
 * 1 where nothing emits. */
__kernel void kernel_glowReveresedEdges(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, vlbr_bool reversed) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float m = clamp(vlbr_light_key(vlbr_working_texel(source, d, p.x, p.y, p.z).xyz), 0.0f, 1.0f);
  const float r = reversed ? 1.0f - m : m;
  vlbr_store(destination, p.x, p.y, p.z, (float4)(r, r, r, 1.0f));
}

/* The diffused emission scaled by `gain` (the Brightness control, 0 to 2.75); alpha kept. */
__kernel void kernel_glowBrightness(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, float gain) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float4 s = vlbr_working_texel(source, d, p.x, p.y, p.z);
  const float3 e = vlbr_scene_in(s.xyz) * vlbr_control(gain, 0.0f, 64.0f);
  vlbr_store(destination, p.x, p.y, p.z, (float4)(vlbr_finite(e), s.w));
}

/* Large emitting areas glow less than small lights: the diffused emission is scaled by half of
 * the (blurred) inverse emitting mask plus a half, so inside a wide bright area it keeps half. */
__kernel void kernel_glowBlendInverseMask(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination,
                                          VLBR_TEXTURE_RO inverse_mask) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float4 s = vlbr_working_texel(source, d, p.x, p.y, p.z);
  const float m = vlbr_control(vlbr_working_texel(inverse_mask, d, p.x, p.y, p.z).x, 0.0f, 1.0f);
  vlbr_store(destination, p.x, p.y, p.z, (float4)(s.xyz * (0.5f + 0.5f * m), s.w));
}

/* Thin high-contrast detail does not emit: the emission is scaled by 1 - edge. */
__kernel void kernel_glowMaskBlender(VLBR_TEXTURE_RO emitter, VLBR_TEXTURE destination, VLBR_TEXTURE_RO edges) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float4 e = vlbr_working_texel(emitter, d, p.x, p.y, p.z);
  const float edge = vlbr_control(vlbr_working_texel(edges, d, p.x, p.y, p.z).x, 0.0f, 1.0f);
  vlbr_store(destination, p.x, p.y, p.z, (float4)(e.xyz * (1.0f - edge), e.w));
}

/* The bloomed frame: the blurred glow, brought to the frame's size, takes the source's colour at
 * `saturation` 1 and turns grey towards 0 (its luminance kept); texels already bright keep more of
 * themselves, the glow on them lowered by `lights` x their light key (up to 1); `impact` scales
 * it. Impact 0 copies the frame. The mask view writes the glow alone. The frame is read only at
 * the texels written; `emitter` is the stage's emission, bound for completeness. It runs four texels
 * of a row per work-item (the item at a multiple of four computes its run, the other three
 * nothing), so the reads of the reduced glow share their row part. */
__kernel void kernel_glowBlender(VLBR_TEXTURE_RO blurred, VLBR_TEXTURE destination, VLBR_TEXTURE_RO source,
                                 VLBR_TEXTURE_RO emitter, vlbr_bool mask_view, float lights, float impact,
                                 float saturation) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z) || p.x % 4 != 0) return;
  const int run = min(4, d.x - p.x);
  const size_t at = vlbr_index(d, p.x, p.y, p.z);
  const float strength = vlbr_control(impact, 0.0f, 64.0f);
  if (strength == 0.0f) {
    for (int i = 0; i < run; ++i)
      destination[at + i] = vlbr_nothing_added(vlbr_source_texel(source, d, p.x + i, p.y, p.z), mask_view);
    return;
  }
  float4 glow[4];
  vlbr_working_run(blurred, d, p.x, p.y, p.z, glow);
  for (int i = 0; i < run; ++i) {
    const float4 s = vlbr_source_texel(source, d, p.x + i, p.y, p.z);
    const float3 g = fmax(vlbr_scene_in(glow[i].xyz), (float3)(0.0f));
    const float l = vlbr_luminance(g);
    const float3 coloured = fmax(l + (g - l) * vlbr_control(saturation, 0.0f, 4.0f), (float3)(0.0f));
    const float keep = 1.0f - vlbr_control(lights, 0.0f, 1.0f) * fmin(vlbr_light_key(s.xyz), 1.0f);
    destination[at + i] = vlbr_light_added(s, vlbr_finite(coloured * keep * strength), mask_view);
  }
}
