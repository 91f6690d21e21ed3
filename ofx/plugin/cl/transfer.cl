#include "gpu/cl/sampling.h"

/* Host image transfers. The host buffer holds RGBA float pixels, `row_pitch` pixels from one row
 * to the next (the width for packed rows); texel (x, y) of the texture is pixel x of row y. */

__kernel void kernel_buffer_to_texture(__global const float4* buffer, VLBR_TEXTURE texture, int row_pitch) {
  int4 p = vlbr_position();
  int4 s = vlbr_size(texture);
  if (!vlbr_inside(s, p.x, p.y, p.z)) return;
  size_t row = (size_t)p.y + (size_t)s.y * (size_t)p.z;
  texture[vlbr_index(s, p.x, p.y, p.z)] = buffer[row * (size_t)row_pitch + (size_t)p.x];
}

__kernel void kernel_texture_to_buffer(VLBR_TEXTURE_RO texture, __global float4* buffer, int row_pitch) {
  int4 p = vlbr_position();
  int4 s = vlbr_size(texture);
  if (!vlbr_inside(s, p.x, p.y, p.z)) return;
  size_t row = (size_t)p.y + (size_t)s.y * (size_t)p.z;
  buffer[row * (size_t)row_pitch + (size_t)p.x] = vlbr_read(texture, p.x, p.y, p.z);
}
