/* "kernel_velumbra_output_blend": out = input * (1 - o) + processed * o over all four channels,
 * o clamped to [0, 1] (NaN counts as 0). o = 0 returns the input and o = 1 the processed texel
 * themselves, so both ends are bit-exact (the mixing formula would turn a -0 into +0). The
 * processed frame (source) is read at the destination texel; an input of another size is read
 * bilinearly at the texel's centre-aligned position. */

#include "gpu/cl/sampling.h"

__kernel void kernel_velumbra_output_blend(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, VLBR_TEXTURE_RO input,
                                           float opacity) {
  const int4 p = vlbr_position(), d = vlbr_size(destination), n = vlbr_size(input);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float4 processed = vlbr_fetch(source, p.x, p.y, p.z);
  const bool same_size = n.x == d.x && n.y == d.y && n.z == d.z;
  const float4 unprocessed = same_size ? vlbr_read(input, p.x, p.y, p.z)
                                       : vlbr_bilinear(input, vlbr_centre(d, p.x, p.y, p.z).xy, min(p.z, n.z - 1));
  const float o = fmin(fmax(opacity, 0.0f), 1.0f);
  float4 result = unprocessed * (1.0f - o) + processed * o;
  if (o <= 0.0f) result = unprocessed;
  if (o >= 1.0f) result = processed;
  vlbr_store(destination, p.x, p.y, p.z, result);
}
