#include "engine/look/cl/look_colour.h"
#include "gpu/cl/exp_log.h"

/* "kernel_derivative_edges": an edge map in [0, 1] of a (blurred) frame. The measure is the
 * contrast of a compressed luminance c = L / (L + 0.18) (0 for black, 0.5 at mid grey, towards 1
 * for highlights), so a step reads the same at any exposure and highlights far above 1 cannot
 * dominate. Its differences are taken between points `width` texels (at least one) either side
 * along x and along y, which widens the response to a band of that half-width around a step; the
 * edge value is 1 - exp(-4 strength |gradient|): 0 on flat areas, rising to nearly 1 on a hard
 * step, sooner for a higher `strength`. Every channel holds the value; alpha is 1. */

static inline float edge_key(float4 v) {
  float l = fmax(vlbr_luminance(fmax(vlbr_scene_in(v.xyz), (float3)(0.0f))), 0.0f);
  return l / (l + VLBR_MID_GREY);
}

/* The bilinear read `offset` texels from (x, y) along one axis of a texture of the edge map's own
 * size (as the edge finder makes it): the read falls on the texel row or column, so it is the lerp
 * of two texels where a general bilinear read takes four, and an integral offset reads one texel
 * exactly. */
static inline float4 edge_line_read(VLBR_TEXTURE_RO t, int4 s, int x, int y, int z, float offset, int horizontal) {
  const float q = (float)(horizontal ? x : y) + offset;
  const float f = floor(q);
  const int i = (int)f, last = (horizontal ? s.x : s.y) - 1;
  const int i0 = clamp(i, 0, last), i1 = clamp(i + 1, 0, last);
  const float4 a = t[horizontal ? vlbr_index(s, i0, y, z) : vlbr_index(s, x, i0, z)];
  const float4 b = t[horizontal ? vlbr_index(s, i1, y, z) : vlbr_index(s, x, i1, z)];
  return mix(a, b, q - f);
}

/* The keys of four texels at once, one per lane: on a CPU device the luminance of one float4
 * texel is a horizontal sum, while four texels' red, green and blue side by side fill the lanes.
 * Clamping to [0, the scene limit] is the scene limit and the negative cut of edge_key in one. */
static inline float4 edge_keys(float4 a, float4 b, float4 c, float4 d) {
  const float4 lo = (float4)(0.0f), hi = (float4)(VLBR_SCENE_LIMIT);
  const float4 r = fmin(fmax((float4)(a.x, b.x, c.x, d.x), lo), hi);
  const float4 g = fmin(fmax((float4)(a.y, b.y, c.y, d.y), lo), hi);
  const float4 bl = fmin(fmax((float4)(a.z, b.z, c.z, d.z), lo), hi);
  const float4 l = fmax(VLBR_LUMA_WEIGHTS.x * r + VLBR_LUMA_WEIGHTS.y * g + VLBR_LUMA_WEIGHTS.z * bl, lo);
  return l / (l + VLBR_MID_GREY);
}

/* The key differences of the four texels from (x, y) along a row, across `reach` texels either
 * side along one axis; texels past the row's end repeat its last. */
static inline float4 edge_run_difference(VLBR_TEXTURE_RO t, int4 s, int x, int y, int z, float reach, int horizontal) {
  float4 plus[4], minus[4];
  /* A whole reach (the widths the stages use) reads one texel a side: the lerp's weight is 0. */
  const int whole = (int)reach, last = (horizontal ? s.x : s.y) - 1;
  for (int i = 0; i < 4; ++i) {
    const int xi = min(x + i, s.x - 1); /* the last run of a row may stick out */
    if (reach == (float)whole) {
      const int at = horizontal ? xi : y;
      const int hi = clamp(at + whole, 0, last), lo = clamp(at - whole, 0, last);
      plus[i] = t[horizontal ? vlbr_index(s, hi, y, z) : vlbr_index(s, xi, hi, z)];
      minus[i] = t[horizontal ? vlbr_index(s, lo, y, z) : vlbr_index(s, xi, lo, z)];
    } else {
      plus[i] = edge_line_read(t, s, xi, y, z, reach, horizontal);
      minus[i] = edge_line_read(t, s, xi, y, z, -reach, horizontal);
    }
  }
  return edge_keys(plus[0], plus[1], plus[2], plus[3]) - edge_keys(minus[0], minus[1], minus[2], minus[3]);
}

static inline float edge_value(float dx, float dy, float gain) {
  return 1.0f - vlbr_exp(-gain * sqrt(dx * dx + dy * dy));
}

/* Between a source and an edge map of one size (as the edge finder makes them) the item at each
 * multiple of four along a row computes the run of four texels from it, the other three nothing;
 * the last run of a row stores only the texels inside it (its reads clamp). */
#define EDGE_RUN 4

__kernel void kernel_derivative_edges(VLBR_TEXTURE_RO source, VLBR_TEXTURE edges, float width, float strength) {
  const int4 p = vlbr_position(), d = vlbr_size(edges), s = vlbr_size(source);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float reach = fmax(vlbr_control(width, 0.0f, 4096.0f), 1.0f);
  const float gain = 4.0f * vlbr_control(strength, 0.0f, 1e6f);
  const int z = min(p.z, s.z - 1);
  if (s.x == d.x && s.y == d.y) {
    if (p.x % EDGE_RUN != 0) return;
    const float4 dx = edge_run_difference(source, s, p.x, p.y, z, reach, 1);
    const float4 dy = edge_run_difference(source, s, p.x, p.y, z, reach, 0);
    const float4 e = 1.0f - vlbr_exp4(-gain * sqrt(dx * dx + dy * dy));
    const float es[EDGE_RUN] = {e.x, e.y, e.z, e.w};
    const size_t at = vlbr_index(d, p.x, p.y, p.z);
    const int run = min(EDGE_RUN, d.x - p.x);
    for (int i = 0; i < run; ++i) edges[at + i] = (float4)(es[i], es[i], es[i], 1.0f);
    return;
  }
  const float2 uv = vlbr_centre(d, p.x, p.y, p.z).xy;
  const float2 step = (float2)(reach / (float)d.x, reach / (float)d.y);
  const float e = edge_value(edge_key(vlbr_bilinear(source, uv + (float2)(step.x, 0.0f), z)) -
                                 edge_key(vlbr_bilinear(source, uv - (float2)(step.x, 0.0f), z)),
                             edge_key(vlbr_bilinear(source, uv + (float2)(0.0f, step.y), z)) -
                                 edge_key(vlbr_bilinear(source, uv - (float2)(0.0f, step.y), z)),
                             gain);
  edges[vlbr_index(d, p.x, p.y, p.z)] = (float4)(e, e, e, 1.0f);
}
