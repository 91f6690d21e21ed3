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
  const float4 s = vlbr_fetch(source, p.x, p.y, p.z);
  float4 result = s;
  if (zones > 0) {
    const float y = 0.2126f * s.x + 0.7152f * s.y + 0.0722f * s.z;
    const float ire = (255.0f * y - 16.0f) / 219.0f * 100.0f;
    int zone = 0;
    if (ire >= VLBR_FALSE_COLOR_TOP_IRE) {
      zone = zones - 1;
    } else if (ire > 0.0f) { /* false for NaN */
      zone = min((int)(ire * (float)zones / VLBR_FALSE_COLOR_TOP_IRE), zones - 1);
    }
    result.xyz = (float3)(colors[3 * zone], colors[3 * zone + 1], colors[3 * zone + 2]);
  }
  vlbr_store(destination, p.x, p.y, p.z, result);
}
