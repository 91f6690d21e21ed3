#include "engine/look/cl/look_colour.h"

/* The film print: the frame printed onto a print stock and rendered back to scene light. It works
 * in density (log exposure) space around mid grey, per channel as the three dye layers of a print
 * respond, and leaves the frame exactly as it was at its neutral controls, so the steps that are
 * neutral are skipped:
 *
 *  1. print exposure: the printer light, in stops (a density shift, a gain in linear light);
 *  2. the print's characteristic curve, one curve in log exposure:
 *     - tonal contrast sets its gamma, the slope of density over log exposure, exp2(contrast)
 *       (-0.5 and 0.5 give 0.71 and 1.41), pivoting on mid grey;
 *     - the analogue range limiter (film emulation) bends it into a logistic spanning the print
 *       density (the print's maximum density, 4 = 13.3 stops), centred on and keeping mid grey
 *       and the slope there, so highlights and shadows roll off smoothly into the range a print
 *       can hold instead of clipping;
 *  3. colour density: the dye densities of the three channels moved away from (or towards) the
 *     texel's neutral density by the factor 1 + colour density, at constant luminance; -1 gives
 *     the neutral grey of the texel, 1 doubles the dye differences.
 *
 * Controls beyond any slider (from presets) are held where the maths stays finite: exposure
 * +-32 stops, contrast +-4, colour density -1 to 3, print density 0.1 to 1000. The exposure
 * model selects the print's response; 200 is the one model of the system, and every value gets
 * it. Alpha passes through. */

/* Step 2: slope `gamma` about mid grey; with the limiter, y = h tanh(gamma x / h) for x stops
 * from mid grey and h half the print's range in stops. */
static inline float3 vlbr_print_curve(float3 rgb, float gamma, bool limiter, float print_density) {
  const float pivot = log2(VLBR_MID_GREY);
  float3 log_in = vlbr_log2_floor(rgb);
  float3 stops = gamma * (log_in - pivot);
  if (limiter) {
    const float half_range = 0.5f * fmin(fmax(print_density, 0.1f), 1000.0f) * log2(10.0f);
    stops = half_range * tanh(stops / half_range);
  }
  return vlbr_apply_log_curve(rgb, log_in, pivot + stops);
}

/* Step 3. With v' = max(v, floor) and Y' its luminance, each channel's density relative to the
 * neutral is r = log2(v' / Y'); scaling r by k and restoring the luminance gives
 * v * 2^(k r) * Y' / dot(weights, 2^(k r)) / v'. Since dot(weights, 2^r) = 1, some r is >= 0, so
 * the divisor is at least the smallest weight, and r <= log2(1 / that weight), so every factor is
 * bounded. */
static inline float3 vlbr_print_color_density(float3 rgb, float color_density) {
  float k = clamp(1.0f + color_density, 0.0f, 4.0f);
  float3 at = fmax(rgb, (float3)(VLBR_DENSITY_FLOOR));
  float neutral = vlbr_luminance(at);
  float3 scaled = exp2(k * log2(at / neutral));
  return vlbr_finite(rgb / at * scaled * (neutral / vlbr_luminance(scaled)));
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

  if (exposure != 0.0f || tonal_contrast != 0.0f || color_density != 0.0f || film_emulation) {
    rgb = vlbr_scene_in(rgb);
    if (exposure != 0.0f) rgb *= exp2(clamp(exposure, -32.0f, 32.0f));
    if (tonal_contrast != 0.0f || film_emulation) {
      rgb = vlbr_print_curve(rgb, exp2(clamp(tonal_contrast, -4.0f, 4.0f)), film_emulation, print_density);
    }
    if (color_density != 0.0f) rgb = vlbr_print_color_density(rgb, color_density);
  }

  destination[vlbr_index(d, p.x, p.y, p.z)] = (float4)(rgb, texel.w);
}
