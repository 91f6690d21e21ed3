#include "engine/look/cl/look_colour.h"

/* The colour head of a printer: yellow, magenta and cyan dichroic filters in the light path. Each
 * filter is subtractive: yellow absorbs blue, magenta green, cyan red, so a filter of density D
 * scales its channel by 10^-D; a negative value is the complementary correction (less yellow is
 * bluer). A filter value of 1 (the slider's end) is a density of 0.5 times `strength`, the
 * strongest common colour-correction filter; densities are held within +-4 (opaque) whatever a
 * preset holds.
 *
 * Filters also take light away. `preserve_exposure` (0 to 1) gives it back the way a printer
 * lengthens the exposure: with mode 0 by the gain that keeps a neutral grey's luminance, with
 * mode 2 by the gain that keeps each texel's own luminance (density), bounded by the filters' own
 * gains so that texels of near-zero or negative luminance stay finite. `opacity` mixes the result
 * with the frame as it came. Filters at 0 leave the frame exactly as it was; alpha passes
 * through. */

#define VLBR_COLOR_HEAD_DENSITY 0.5f
#define VLBR_COLOR_HEAD_PRESERVE_TEXEL 2

__kernel void kernel_color_head(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, float yellow, float magenta,
                                float cyan, float strength, float preserve_exposure, float opacity,
                                int preserve_mode) {
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  float4 texel = vlbr_source_texel(source, d, p.x, p.y, p.z);
  float3 rgb = texel.xyz;

  if (yellow != 0.0f || magenta != 0.0f || cyan != 0.0f) {
    rgb = vlbr_scene_in(rgb);
    float3 density = clamp(VLBR_COLOR_HEAD_DENSITY * strength * (float3)(cyan, magenta, yellow), -4.0f, 4.0f);
    float3 filters = exp10(-density);
    float3 filtered = rgb * filters;
    /* The gain that keeps a neutral grey, and the range of gains a filtered texel can need. */
    float gain = 1.0f / vlbr_luminance(filters);
    if (preserve_mode == VLBR_COLOR_HEAD_PRESERVE_TEXEL) {
      float before = vlbr_luminance(rgb), after = vlbr_luminance(filtered);
      float lowest = 1.0f / fmax(filters.x, fmax(filters.y, filters.z));
      float highest = 1.0f / fmin(filters.x, fmin(filters.y, filters.z));
      if (before > 0.0f && after > 0.0f) gain = clamp(before / after, lowest, highest);
    }
    float3 result = vlbr_finite(filtered * exp2(clamp(preserve_exposure, 0.0f, 1.0f) * log2(gain)));
    rgb = opacity == 1.0f ? result : vlbr_finite(rgb + opacity * (result - rgb));
  }

  destination[vlbr_index(d, p.x, p.y, p.z)] = (float4)(rgb, texel.w);
}
