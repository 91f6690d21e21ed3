#include "engine/look/cl/look_colour.h"
#include "gpu/cl/lut_sampling.h"

/* A film stock: three 3D LUTs of one stock, at its rated speed (`rated`), pulled and pushed.
 *
 * 1. Highlight compression. A LUT's grid ends at 1, so every value above it would read the same
 *    edge colour and highlights would clip flat. With `compression` on, values above the knee
 *    roll off smoothly towards 1 instead (v = knee + (1 - knee) t / (1 + t), t the distance past
 *    the knee in units of 1 - knee: slope 1 at the knee, always below 1), so brighter stays
 *    brighter; `compression_impact` blends from the clipped value (0) to the compressed one (1).
 *    Below the knee nothing changes.
 * 2. Speed: r = w * rated + (1 - w) * L, L the pulled LUT for a negative ISO index and the pushed
 *    one for a positive index; w = 1 (ISO 0) reads the rated LUT only.
 * 3. Impact: out = in + (r - in) * impact; 0 gives the frame back bit for bit, 1 the stock.
 *
 * The host binds the rated LUT in place of a missing pulled or pushed one. Alpha passes through;
 * finite input gives finite output. */

#define VLBR_FILM_KNEE 0.8f
/* The largest float below 1: the roll-off of an infinite value lands here, not on 1. */
#define VLBR_BELOW_ONE 0x1.fffffep-1f

static inline float3 vlbr_film_compress(float3 v, float impact) {
  float3 past = (v - VLBR_FILM_KNEE) * (1.0f / (1.0f - VLBR_FILM_KNEE));
  /* t / (1 + t) written as 1 - 1 / (1 + t), so an infinite t gives 1 rather than NaN. */
  float3 rolled = VLBR_FILM_KNEE + (1.0f - VLBR_FILM_KNEE) * (1.0f - 1.0f / (1.0f + past));
  rolled = fmin(rolled, (float3)(VLBR_BELOW_ONE));
  float3 clipped = fmin(v, (float3)(1.0f));
  return select(v, mix(clipped, rolled, impact), v > VLBR_FILM_KNEE);
}

__kernel void kernel_velumbra_film_profile(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, VLBR_TEXTURE_RO rated,
                                           VLBR_TEXTURE_RO pulled, VLBR_TEXTURE_RO pushed, float impact,
                                           float iso_index, float rated_weight, vlbr_bool compression,
                                           float compression_impact) {
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  size_t at = vlbr_index(d, p.x, p.y, p.z);
  float4 texel = vlbr_read_clamped(source, d, p, at);
  if (impact != 0.0f) {
    /* Off, the compression blends nothing in: values above the knee read the LUT's edge, as the
     * lookup clamps them anyway. Computed either way, which keeps the kernel free of a branch. */
    float4 look = (float4)(vlbr_film_compress(texel.xyz, compression ? compression_impact : 0.0f), 0.0f);
    float3 r = vlbr_lut3d(rated, look).xyz;
    if (rated_weight != 1.0f) {
      float3 shifted = vlbr_lut3d(iso_index < 0.0f ? pulled : pushed, look).xyz;
      r = rated_weight * r + (1.0f - rated_weight) * shifted;
    }
    texel.xyz = vlbr_finite(impact == 1.0f ? r : texel.xyz + (r - texel.xyz) * impact);
  }
  destination[at] = texel;
}
