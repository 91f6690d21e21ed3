/* "kernel_convolve2_line": one direction of the fast blur. Each of the `count` sample pairs reads
 * the input bilinearly at +/- offsets[i] texels along `direction` from the output texel's
 * centre-aligned position and adds weights[i] times both reads: a bilinear read at a fractional
 * offset takes two neighbouring taps of the folded Gaussian at once. Red, green and blue are
 * blurred; alpha is the input's at the centre. Edges clamp. */

#include "gpu/cl/sampling.h"

__kernel void kernel_convolve2_line(VLBR_TEXTURE_RO input, VLBR_TEXTURE output, __global const float* weights,
                                    __global const float* offsets, int count, float2 direction) {
  const int4 p = vlbr_position(), d = vlbr_size(output), s = vlbr_size(input);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float4 uvw = vlbr_centre(d, p.x, p.y, p.z);
  const int z = clamp((int)floor(uvw.z * s.z), 0, s.z - 1);
  const float2 step = direction / (float2)(s.x, s.y); /* one input texel in normalised units */
  float4 sum = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float2 o = step * offsets[i];
    sum += weights[i] * (vlbr_bilinear(input, uvw.xy + o, z) + vlbr_bilinear(input, uvw.xy - o, z));
  }
  sum.w = vlbr_bilinear(input, uvw.xy, z).w;
  vlbr_store(output, p.x, p.y, p.z, sum);
}
