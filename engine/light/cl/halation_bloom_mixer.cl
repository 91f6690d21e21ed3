#include "engine/look/cl/look_colour.h"

/* "kernel_halation_bloom_mixer": the frame with both light-spread stages. `halation` holds the
 * halated frame (its normal output), `bloom` the bloom's glow alone. The result is
 *
 *     (halation on ? halation : frame) + (bloom on ? bloom : 0)
 *
 * and a texture whose flag is false is never read (the host may bind a placeholder). A stage's
 * mask view shows the light that stage adds (halation minus frame, the bloom glow); both views
 * show their sum. Alpha is the frame's; every texture is read only at the texel written. */
__kernel void kernel_halation_bloom_mixer(VLBR_TEXTURE_RO frame, VLBR_TEXTURE destination, VLBR_TEXTURE_RO bloom,
                                          VLBR_TEXTURE_RO halation, vlbr_bool bloom_on, vlbr_bool halation_on,
                                          vlbr_bool bloom_view, vlbr_bool halation_view) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float4 f = vlbr_source_texel(frame, d, p.x, p.y, p.z);
  float3 rgb = f.xyz;
  if (halation_on) rgb = vlbr_source_texel(halation, d, p.x, p.y, p.z).xyz;
  const float3 glow = bloom_on ? vlbr_source_texel(bloom, d, p.x, p.y, p.z).xyz : (float3)(0.0f);
  if (bloom_view || halation_view) {
    rgb = (float3)(0.0f);
    if (halation_view && halation_on) rgb = vlbr_source_texel(halation, d, p.x, p.y, p.z).xyz - f.xyz;
    if (bloom_view && bloom_on) rgb += glow;
  } else if (bloom_on) {
    rgb += glow;
  }
  destination[vlbr_index(d, p.x, p.y, p.z)] = (float4)(vlbr_finite(rgb), f.w);
}
