#include "engine/look/cl/look_colour.h"

/* The film print: the frame printed onto a print stock and rendered back to scene light. Every
 * step works in density (log exposure) space around mid grey, per channel as the three dye layers
 * of a print respond, and leaves the frame exactly as it was at its neutral value, so the steps
 * that are neutral are skipped:
 *
 *  1. print exposure: the printer light, in stops (a density shift, a gain in linear light);
 *  2. tonal contrast: the print's gamma, the slope of density over log exposure: exp2(contrast),
 *     so -0.5 and 0.5 give 0.71 and 1.41, pivoting on mid grey;
 *  3. colour density: the dye densities of the three channels moved away from (or towards) the
 *     texel's neutral density by the factor 1 + colour density, at constant luminance; -1 gives
 *     the neutral grey of the texel, 1 doubles the dye differences;
 *  4. analogue range limiter (film emulation): the print's characteristic curve, a logistic in
 *     log exposure spanning the print density (its maximum density, 4 = 13.3 stops), centred on
 *     and keeping mid grey and its slope there, so highlights and shadows roll off smoothly into
 *     the range a print can hold instead of clipping.
 *
 * The exposure model selects the print's response; 200 is the one model of the system, and every
 * value gets it. Alpha passes through. */

/* Step 2: slope `gamma` about mid grey, per channel. */
static inline float3 vlbr_print_contrast(float3 rgb, float gamma) {
  const float pivot = log2(VLBR_MID_GREY);
  float3 log_out = pivot + gamma * (vlbr_log2_floor(rgb) - pivot);
  return rgb * vlbr_gain_from_log(rgb, log_out);
}

/* Step 3. With v' = max(v, floor) and Y' its luminance, each channel's density relative to the
 * neutral is r = log2(v' / Y'); scaling r by k and restoring the luminance gives
 * v * 2^(k r) * Y' / dot(weights, 2^(k r)) / v'. Since dot(weights, 2^r) = 1, some r is >= 0, so
 * the divisor is at least the smallest weight and every result stays finite. */
static inline float3 vlbr_print_color_density(float3 rgb, float color_density) {
  float3 at = fmax(rgb, (float3)(VLBR_DENSITY_FLOOR));
  float neutral = vlbr_luminance(at);
  float3 scaled = exp2((1.0f + color_density) * log2(at / neutral));
  return rgb / at * scaled * (neutral / vlbr_luminance(scaled));
}

/* Step 4: half the print's range in stops, h, and y = h tanh(x / h) for x stops from mid grey. */
static inline float3 vlbr_print_range_limiter(float3 rgb, float print_density) {
  /* A density range below 0.1 (a third of a stop) is no print; it also keeps h away from 0. */
  const float half_range = 0.5f * fmax(print_density, 0.1f) * log2(10.0f);
  const float pivot = log2(VLBR_MID_GREY);
  float3 x = vlbr_log2_floor(rgb) - pivot;
  float3 log_out = pivot + half_range * tanh(x / half_range);
  return rgb * vlbr_gain_from_log(rgb, log_out);
}

__kernel void kernel_film_print(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, float exposure,
                                vlbr_bool film_emulation, float tonal_contrast, float print_density,
                                float color_density, int print_model) {
  (void)print_model;
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  float4 texel = vlbr_source_texel(source, d, p.x, p.y, p.z);
  float3 rgb = texel.xyz;

  if (exposure != 0.0f) rgb *= exp2(exposure);
  if (tonal_contrast != 0.0f) rgb = vlbr_print_contrast(rgb, exp2(tonal_contrast));
  if (color_density != 0.0f) rgb = vlbr_print_color_density(rgb, color_density);
  if (film_emulation) rgb = vlbr_print_range_limiter(rgb, print_density);

  destination[vlbr_index(d, p.x, p.y, p.z)] = (float4)(rgb, texel.w);
}
