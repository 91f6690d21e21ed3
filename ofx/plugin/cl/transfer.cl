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

/* Writes texels [x1, x2) x [y1, y2) of each slice (the dispatch covers that window from its
 * corner), so that pixels of the host image outside the render window stay as the host left them. */
__kernel void kernel_texture_to_buffer(VLBR_TEXTURE_RO texture, __global float4* buffer, int row_pitch, int x1,
                                       int y1, int x2, int y2) {
  int4 p = vlbr_position();
  int4 s = vlbr_size(texture);
  int x = p.x + x1;
  int y = p.y + y1;
  if (x >= x2 || y >= y2 || !vlbr_inside(s, x, y, p.z)) return;
  size_t row = (size_t)y + (size_t)s.y * (size_t)p.z;
  buffer[row * (size_t)row_pitch + (size_t)x] = vlbr_read(texture, x, y, p.z);
}
