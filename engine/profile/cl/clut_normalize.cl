#include "engine/look/cl/look_colour.h"

/* Makes a frame safe for the film stock LUTs after it: NaN becomes 0 and infinities +-FLT_MAX,
 * while every finite texel comes back bit for bit. With `clamp_unit` the colour is also clamped
 * into [0, 1] (the range a LUT's grid covers). Alpha passes through. */
__kernel void kernel_velumbra_clut_normalize(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, vlbr_bool clamp_unit) {
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  size_t at = vlbr_index(d, p.x, p.y, p.z);
  float4 texel = vlbr_read_clamped(source, d, p, at);
  float3 rgb = vlbr_finite(texel.xyz);
  if (clamp_unit) rgb = clamp(rgb, 0.0f, 1.0f);
  destination[at] = (float4)(rgb, texel.w);
}
