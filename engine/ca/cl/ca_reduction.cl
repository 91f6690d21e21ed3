#include "engine/look/cl/look_colour.h"

/* The two own functions of the chromatic-aberration reduction; all their working textures have
 * the reduced size.
 *
 * "kernel_ca_reduction_overlay" turns the edge map into the correction mask, in place on the edge
 * texture (read only at the texel it writes): an edge counts as far as it carries a colour
 * fringe, measured as the chroma by which the reduced frame departs from its blurred copy
 * relative to the local luminance (a flat colour and its blur agree). `details` (0 to 1.5) sets
 * how much the fringe measure decides: 0 takes every edge, 1 and above only fringed ones. The
 * mask is scaled by `amount` (0 to 1), so amount 0 gives an empty mask.
 *
 * "kernel_ca_reduction" writes the frame: where the (dilated) mask m is set, the texel keeps its
 * own luminance and takes the chroma of the saturation-averaged reduced copy, by m; where m is 0
 * the texel is left exactly as it was. It reads the frame only at the texel it writes, so it runs
 * in place. */

static inline float3 chroma_of(float3 v) { return v - vlbr_luminance(v); }

__kernel void kernel_ca_reduction_overlay(VLBR_TEXTURE_RO reduced, VLBR_TEXTURE mask, VLBR_TEXTURE_RO edges,
                                          VLBR_TEXTURE_RO blurred, float amount, float details) {
  const int4 p = vlbr_position(), d = vlbr_size(mask);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float edge = vlbr_control(vlbr_working_texel(edges, d, p.x, p.y, p.z).x, 0.0f, 1.0f);
  const float3 r = vlbr_scene_in(vlbr_working_texel(reduced, d, p.x, p.y, p.z).xyz);
  const float3 b = vlbr_scene_in(vlbr_working_texel(blurred, d, p.x, p.y, p.z).xyz);
  const float departure = length(chroma_of(r) - chroma_of(b)) / (fabs(vlbr_luminance(b)) + 0.02f);
  const float fringe = vlbr_control(4.0f * departure, 0.0f, 1.0f);
  const float m = vlbr_control(amount, 0.0f, 1.0f) * edge * mix(1.0f, fringe, vlbr_control(details, 0.0f, 1.0f));
  vlbr_store(mask, p.x, p.y, p.z, (float4)(m, m, m, 1.0f));
}

/* Runs of four texels of a row per work-item (the item at a multiple of four computes its run,
 * the other three nothing), so the reads of the reduced mask and copy share their row part. */
__kernel void kernel_ca_reduction(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, VLBR_TEXTURE_RO mask,
                                  VLBR_TEXTURE_RO reduced) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z) || p.x % 4 != 0) return;
  const int run = min(4, d.x - p.x);
  const size_t at = vlbr_index(d, p.x, p.y, p.z);
  float4 masks[4], copies[4];
  vlbr_working_run(mask, d, p.x, p.y, p.z, masks);
  bool any = false;
  for (int i = 0; i < run; ++i) any = any || vlbr_control(masks[i].x, 0.0f, 1.0f) > 0.0f;
  if (any) vlbr_working_run(reduced, d, p.x, p.y, p.z, copies);
  for (int i = 0; i < run; ++i) {
    const float4 s = vlbr_source_texel(source, d, p.x + i, p.y, p.z);
    const float m = vlbr_control(masks[i].x, 0.0f, 1.0f);
    if (!(m > 0.0f)) {
      destination[at + i] = s;
      continue;
    }
    const float3 v = vlbr_scene_in(s.xyz);
    const float3 target = vlbr_luminance(v) + chroma_of(vlbr_scene_in(copies[i].xyz));
    destination[at + i] = (float4)(vlbr_finite(mix(v, target, m)), s.w);
  }
}
