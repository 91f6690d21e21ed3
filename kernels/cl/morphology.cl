/* "kernel_dilate" and "kernel_erode": one direction of a separable maximum or minimum filter on
 * red, green and blue; alpha is the centre texel's. `size` is a radius: the window is 2 size + 1
 * texels along `direction`, edges clamped. When the input and output sizes differ, the window is
 * centred on the input texel under the output texel's centre. */

#include "gpu/cl/sampling.h"

static inline void morph(VLBR_TEXTURE_RO input, VLBR_TEXTURE output, int size, int2 direction, int is_max) {
  const int4 p = vlbr_position(), d = vlbr_size(output), s = vlbr_size(input);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const int4 c = vlbr_texel_under(s, d, p);
  const int cx = c.x, cy = c.y, cz = c.z;
  const float4 centre = vlbr_fetch(input, cx, cy, cz);
  float4 r = centre;
  const int reach_x = size * abs(direction.x), reach_y = size * abs(direction.y);
  if (cx >= reach_x && cx + reach_x < s.x && cy >= reach_y && cy + reach_y < s.y) {
    /* the whole window inside (most texels): no clamping */
    const long stride = (long)direction.x + (long)direction.y * (long)s.x;
    __global const float4* middle = input + vlbr_index(s, cx, cy, cz);
    for (int k = 1; k <= size; ++k) {
      const float4 a = middle[k * stride], b = middle[-k * stride];
      r = is_max ? fmax(r, fmax(a, b)) : fmin(r, fmin(a, b));
    }
  } else {
    for (int k = 1; k <= size; ++k) {
      const float4 a = vlbr_fetch(input, cx + k * direction.x, cy + k * direction.y, cz);
      const float4 b = vlbr_fetch(input, cx - k * direction.x, cy - k * direction.y, cz);
      r = is_max ? fmax(r, fmax(a, b)) : fmin(r, fmin(a, b));
    }
  }
  r.w = centre.w;
  vlbr_store(output, p.x, p.y, p.z, r);
}

VLBR_WIDE_GROUPS
__kernel void kernel_dilate(VLBR_TEXTURE_RO input, VLBR_TEXTURE output, int size, int2 direction) {
  morph(input, output, size, direction, 1);
}

VLBR_WIDE_GROUPS
__kernel void kernel_erode(VLBR_TEXTURE_RO input, VLBR_TEXTURE output, int size, int2 direction) {
  morph(input, output, size, direction, 0);
}
