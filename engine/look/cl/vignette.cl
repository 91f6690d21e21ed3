#include "engine/look/cl/look_colour.h"
#include "gpu/cl/smoothstep.h"

/* Vignette: an exposure falloff around `centre` (0 to 1 across the frame from edge to edge, so
 * 0.5 is the frame's centre whether its size is odd or even). A texel's distance r from the centre is measured in square pixels, in units of half the
 * frame's diagonal (so a centred round vignette reaches 1 at the corners), with the horizontal
 * axis stretched by 2^ratio and the vertical one by 2^-ratio (ratio -1 to 1: taller to wider).
 * The strength rises smoothly from 0 at r = inner to 1 at r = outer (a hard edge when they
 * meet), and the texel is exposed by strength * `exposure` stops, applied with `opacity` (0 to 1).
 * Exposure and ratio are held within +-64 and +-8 whatever a preset holds. An exposure or an
 * opacity of 0 leaves the frame exactly as it was; alpha passes through. */

static inline float vlbr_vignette_strength(float r, float inner, float outer) {
  if (!(outer > inner)) return r >= inner ? 1.0f : 0.0f;
  return vlbr_smoothstep(inner, outer, r);
}

__kernel void kernel_vignette(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, float2 centre, float inner,
                              float outer, float exposure, float ratio, float opacity) {
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  float4 texel = vlbr_source_texel(source, d, p.x, p.y, p.z);
  if (exposure == 0.0f || opacity == 0.0f) {
    destination[vlbr_index(d, p.x, p.y, p.z)] = texel;
    return;
  }

  float2 size = (float2)(d.x, d.y);
  float2 offset = ((float2)(p.x, p.y) + 0.5f) - centre * size;
  float stretch = exp2(clamp(ratio, -8.0f, 8.0f));
  float r = length((float2)(offset.x / stretch, offset.y * stretch)) / (0.5f * length(size));
  float gain = exp2(clamp(exposure, -64.0f, 64.0f) * vlbr_vignette_strength(r, inner, outer));
  float3 rgb = vlbr_finite(vlbr_scene_in(texel.xyz) * (1.0f + clamp(opacity, 0.0f, 1.0f) * (gain - 1.0f)));

  destination[vlbr_index(d, p.x, p.y, p.z)] = (float4)(rgb, texel.w);
}
