#include "engine/look/cl/look_colour.h"
#include "gpu/cl/lut_sampling.h"

/* The camera profile: red, green and blue through the profile's 3D LUT (its grid covers [0, 1];
 * values outside read the edge, NaN reads as 0). Alpha passes through. */
__kernel void kernel_velumbra_camera_profile(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, VLBR_TEXTURE_RO lut) {
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  size_t at = vlbr_index(d, p.x, p.y, p.z);
  float4 texel = vlbr_read_clamped(source, d, p, at);
  float3 rgb = vlbr_finite(vlbr_lut3d(lut, texel).xyz);
  destination[at] = (float4)(rgb, texel.w);
}
