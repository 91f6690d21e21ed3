#include "gpu/cl/sampling.h"

/* The copy pass: writes the source's texels into the destination; between textures of different
 * sizes it takes the nearest source texel, centre-aligned. */
__kernel void kernel_velumbra_pass(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination) {
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  int4 s = vlbr_size(source);
  float4 value = s.x == d.x && s.y == d.y && s.z == d.z ? vlbr_read(source, p.x, p.y, p.z)
                                                        : vlbr_nearest(source, vlbr_centre(d, p.x, p.y, p.z));
  destination[vlbr_index(d, p.x, p.y, p.z)] = value;
}
