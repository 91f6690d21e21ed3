/* "kernel_overlay_image": draws a ready-sized overlay over the source. Destination texel (x, y)
 * takes the overlay texel at (x, y) - offset (nearest: the overlay was resized beforehand and is
 * not resampled again); outside the overlay, and where its coverage is 0, the source texel is
 * written unchanged. Coverage: with option_b the overlay's alpha (from 255/256 up counted as 1,
 * what 8-bit images decode to) times amount, mixed as straight-alpha "over"; without it 1 where
 * the alpha reaches 1/2 and 0 elsewhere, times amount. option_a writes the composite alpha
 * coverage + alpha * (1 - coverage); otherwise the source alpha passes through. */

#include "gpu/cl/sampling.h"

__kernel void kernel_overlay_image(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, VLBR_TEXTURE_RO overlay,
                                   float amount, vlbr_bool option_a, vlbr_bool option_b, float2 offset) {
  const int4 p = vlbr_position(), d = vlbr_size(destination), s = vlbr_size(source), o = vlbr_size(overlay);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const bool same_size = s.x == d.x && s.y == d.y && s.z == d.z;
  const float4 frame = same_size ? vlbr_read(source, p.x, p.y, p.z) : vlbr_nearest(source, vlbr_centre(d, p.x, p.y, p.z));
  float4 result = frame;

  const int ox = (int)floor((float)p.x + 0.5f - offset.x), oy = (int)floor((float)p.y + 0.5f - offset.y);
  if (vlbr_inside(o, ox, oy, 0)) {
    const float4 c = vlbr_read(overlay, ox, oy, 0);
    /* A resized overlay can ring slightly outside 0..1 next to an edge. */
    const float alpha = clamp(c.w, 0.0f, 1.0f);
    const float shape = option_b ? (alpha >= 255.0f / 256.0f ? 1.0f : alpha) : (alpha >= 0.5f ? 1.0f : 0.0f);
    const float k = shape * clamp(amount, 0.0f, 1.0f);
    if (k > 0.0f) {
      result.xyz = k >= 1.0f ? c.xyz : frame.xyz * (1.0f - k) + c.xyz * k;
      if (option_a) result.w = k + frame.w * (1.0f - k);
    }
  }
  vlbr_store(destination, p.x, p.y, p.z, result);
}
