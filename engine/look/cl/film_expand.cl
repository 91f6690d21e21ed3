#include "engine/look/cl/look_colour.h"

/* Film expand: the range from the black point to the white point stretched to 0 to 1, without
 * clamping (values beyond either point carry on along the same line). Mode 0 (Normal) stretches
 * each channel; mode 1 (Luma) stretches the luminance only and adds its change to every channel,
 * keeping the colour's chroma. `impact` mixes the result with the frame as it came. Blacks 0 and
 * whites 1 leave the frame exactly as it was; alpha passes through.
 *
 * The sliders let the black point reach the white point, and a preset may even pass it: the range
 * is then taken as VLBR_EXPAND_MIN_RANGE (a steep but finite stretch) instead of dividing by zero
 * or inverting the image. */

#define VLBR_EXPAND_MIN_RANGE (1.0f / 1024.0f)
#define VLBR_EXPAND_LUMA 1

__kernel void kernel_film_expand(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, float blacks, float whites,
                                 float impact, int mode) {
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  float4 texel = vlbr_source_texel(source, d, p.x, p.y, p.z);
  float3 rgb = texel.xyz;

  if (blacks != 0.0f || whites != 1.0f) {
    rgb = vlbr_scene_in(rgb);
    float range = whites - blacks;
    if (!(range >= VLBR_EXPAND_MIN_RANGE)) range = VLBR_EXPAND_MIN_RANGE; /* also catches NaN */
    float3 result;
    if (mode == VLBR_EXPAND_LUMA) {
      float luma = vlbr_luminance(rgb);
      result = rgb + ((luma - blacks) / range - luma);
    } else {
      result = (rgb - blacks) / range;
    }
    result = vlbr_finite(result);
    rgb = impact == 1.0f ? result : vlbr_finite(rgb + impact * (result - rgb));
  }

  destination[vlbr_index(d, p.x, p.y, p.z)] = (float4)(rgb, texel.w);
}
