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
 * exactly. Straight-line arithmetic with clamped indices, so the device vectorises the kernel. */
static inline float4 edge_line_read(VLBR_TEXTURE_RO t, int4 s, int x, int y, int z, float offset, int horizontal) {
  const float q = (float)(horizontal ? x : y) + offset;
  const float f = floor(q);
  const int i = (int)f, last = (horizontal ? s.x : s.y) - 1;
  const int i0 = clamp(i, 0, last), i1 = clamp(i + 1, 0, last);
  const float4 a = t[horizontal ? vlbr_index(s, i0, y, z) : vlbr_index(s, x, i0, z)];
  const float4 b = t[horizontal ? vlbr_index(s, i1, y, z) : vlbr_index(s, x, i1, z)];
  return mix(a, b, q - f);
}

static inline float edge_line_difference(VLBR_TEXTURE_RO t, int4 s, int x, int y, int z, float reach, int horizontal) {
  return edge_key(edge_line_read(t, s, x, y, z, reach, horizontal)) -
         edge_key(edge_line_read(t, s, x, y, z, -reach, horizontal));
}

static inline float edge_value(float dx, float dy, float gain) {
  return 1.0f - vlbr_exp(-gain * sqrt(dx * dx + dy * dy));
}

__kernel void kernel_derivative_edges(VLBR_TEXTURE_RO source, VLBR_TEXTURE edges, float width, float strength) {
  const int4 p = vlbr_position(), d = vlbr_size(edges), s = vlbr_size(source);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float reach = fmax(vlbr_control(width, 0.0f, 4096.0f), 1.0f);
  const float gain = 4.0f * vlbr_control(strength, 0.0f, 1e6f);
  const int z = min(p.z, s.z - 1);
  float e;
  if (s.x == d.x && s.y == d.y) {
    e = edge_value(edge_line_difference(source, s, p.x, p.y, z, reach, 1),
                   edge_line_difference(source, s, p.x, p.y, z, reach, 0), gain);
  } else {
    const float2 uv = vlbr_centre(d, p.x, p.y, p.z).xy;
    const float2 step = (float2)(reach / (float)d.x, reach / (float)d.y);
    e = edge_value(edge_key(vlbr_bilinear(source, uv + (float2)(step.x, 0.0f), z)) -
                       edge_key(vlbr_bilinear(source, uv - (float2)(step.x, 0.0f), z)),
                   edge_key(vlbr_bilinear(source, uv + (float2)(0.0f, step.y), z)) -
                       edge_key(vlbr_bilinear(source, uv - (float2)(0.0f, step.y), z)),
                   gain);
  }
  edges[vlbr_index(d, p.x, p.y, p.z)] = (float4)(e, e, e, 1.0f);
}
