#include "engine/look/cl/look_colour.h"

/* Print saturation: each colour moved towards (saturation < 1) or away from (> 1) the grey of its
 * own luminance, linearly, so luminance is kept and 0 gives that grey. With `vibrance` above 0 the
 * change falls off for colours that are already saturated (1: none for a fully saturated one).
 * Saturation 1 leaves the frame exactly as it was; alpha passes through. */

__kernel void kernel_film_saturation(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, float vibrance,
                                     float saturation) {
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  float4 texel = vlbr_source_texel(source, d, p.x, p.y, p.z);
  float3 rgb = texel.xyz;

  if (saturation != 1.0f) {
    rgb = vlbr_scene_in(rgb);
    float amount = saturation;
    if (vibrance != 0.0f) {
      float top = fmax(rgb.x, fmax(rgb.y, rgb.z)), bottom = fmin(rgb.x, fmin(rgb.y, rgb.z));
      float chroma = clamp((top - bottom) / fmax(fabs(top), VLBR_DENSITY_FLOOR), 0.0f, 1.0f);
      amount = 1.0f + (saturation - 1.0f) * (1.0f - clamp(vibrance, 0.0f, 1.0f) * chroma);
    }
    float grey = vlbr_luminance(rgb);
    rgb = vlbr_finite(grey + amount * (rgb - grey));
  }

  destination[vlbr_index(d, p.x, p.y, p.z)] = (float4)(rgb, texel.w);
}
