#include "engine/look/cl/look_colour.h"

/* "kernel_saturation_average": one direction of a separable chroma average that keeps each
 * texel's own luminance. Over the window of 2 size + 1 texels along `direction` (edges clamped)
 * it averages chroma (colour minus its luminance) with weights that fall with the texel's
 * saturation, 1 / (0.001 + (|chroma| / (|L| + 0.01))^2): neutral texels (black, greys, white)
 * outweigh a colour fringe by orders of magnitude, so a fringe between neutral areas loses its
 * colour instead of spreading it, while a window of one colour keeps that colour. Alpha is the
 * centre's. Between textures of different sizes the window is centred on the input texel under
 * the output texel's centre. */

static inline float saturation_weight(float3 chroma, float l) {
  float sat = length(chroma) / (fabs(l) + 0.01f);
  return 1.0f / (0.001f + sat * sat);
}

/* Values held to +-2^60 so that squares of chroma stay inside the float range. */
#define SATURATION_LIMIT 0x1.0p60f

static inline float3 saturation_in(float4 v) {
  return fmin(fmax(v.xyz, (float3)(-SATURATION_LIMIT)), (float3)(SATURATION_LIMIT));
}

__kernel void kernel_saturation_average(VLBR_TEXTURE_RO input, VLBR_TEXTURE output, int size, int2 direction) {
  const int4 p = vlbr_position(), d = vlbr_size(output), s = vlbr_size(input);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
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
