/* "kernel_falseColor": paints each texel in the colour of its zone. The level is the Rec.709 luma
 * Y read as a video level, (255 Y - 16) / 219 * 100 IRE, so 1.0 reads about 109; `zones` equal
 * bands cover 0-109 IRE, a level below 0 (or NaN) takes the first zone and one from 109 up the
 * last. `colors` holds red, green, blue of each zone in order. Alpha passes through; without zones
 * the texel is left as it is. */

#include "gpu/cl/sampling.h"

#define VLBR_FALSE_COLOR_TOP_IRE 109.0f

__kernel void kernel_falseColor(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, __global const float* colors,
                                int zones) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const int4 s = vlbr_size(source);
  const size_t at = vlbr_index(d, p.x, p.y, p.z);
  /* In place the source has the destination's size; any other is read at the nearest texel. */
  float4 result = s.x == d.x && s.y == d.y && s.z == d.z ? source[at] : vlbr_nearest(source, vlbr_centre(d, p.x, p.y, p.z));
  if (zones > 0) {
    const float y = 0.2126f * result.x + 0.7152f * result.y + 0.0722f * result.z;
    /* The band index straight from the luma: (255 Y - 16) / 219 * 100 IRE times zones / 109. */
    const float per_level = 100.0f * (float)zones / (219.0f * VLBR_FALSE_COLOR_TOP_IRE);
    /* Branch-free, so the device can run neighbouring texels together; fmax turns NaN into 0. */
    const float band = fmin(fmax((255.0f * y - 16.0f) * per_level, 0.0f), (float)(zones - 1));
    result.xyz = vload3((int)band, colors);
  }
  destination[at] = result;
}
