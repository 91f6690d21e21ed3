/* "kernel_convolve2_line": one direction of the fast blur. Each of the `count` sample pairs reads
 * the input linearly interpolated at +/- offsets[i] texels along `direction` from the output
 * texel's centre-aligned position and adds weights[i] times both reads: one interpolated read at a
 * fractional offset takes two neighbouring taps of the folded Gaussian at once. Red, green and
 * blue are blurred; alpha is the input's at the centre. Edges clamp. */

#include "gpu/cl/sampling.h"

/* Input and output of one size along an axis-aligned direction (every pass of the fast blur):
 * the reads fall on texel rows, so each side of a pair is a lerp of two texels. */
static inline float4 convolve2_aligned(VLBR_TEXTURE_RO input, int4 s, int4 p, __global const float* weights,
                                       __global const float* offsets, int count, int horizontal) {
  const int n = horizontal ? s.x : s.y;
  const int origin = horizontal ? p.x : p.y;
  const size_t base = vlbr_index(s, horizontal ? 0 : p.x, horizontal ? p.y : 0, p.z);
  const size_t stride = horizontal ? 1 : (size_t)s.x;
  float4 sum = 0.0f;
  /* offsets[i] lies in [2i, 2i + 1], so no read reaches farther than 2 count + 1 texels: away from
   * the edges (most texels) the reads need no clamping. */
  const int reach = 2 * count + 1;
  if (origin >= reach && origin + reach < n) {
    __global const float4* centre = input + base + stride * (size_t)origin;
    const long step = (long)stride;
    for (int i = 0; i < count; ++i) {
      const float o = offsets[i];
      const int k = (int)o;
      const float f = o - (float)k;
      const float4 a = mix(centre[step * k], centre[step * (k + 1)], f);
      const float4 b = mix(centre[-step * k], centre[-step * (k + 1)], f);
      sum += weights[i] * (a + b);
    }
    return sum;
  }
  for (int i = 0; i < count; ++i) {
    const float o = offsets[i];
    const int k = (int)o;
    const float f = o - (float)k;
    const float4 a0 = input[base + stride * clamp(origin + k, 0, n - 1)];
    const float4 a1 = input[base + stride * clamp(origin + k + 1, 0, n - 1)];
    const float4 b0 = input[base + stride * clamp(origin - k, 0, n - 1)];
    const float4 b1 = input[base + stride * clamp(origin - k - 1, 0, n - 1)];
    sum += weights[i] * (mix(a0, a1, f) + mix(b0, b1, f));
  }
  return sum;
}

__kernel void kernel_convolve2_line(VLBR_TEXTURE_RO input, VLBR_TEXTURE output, __global const float* weights,
                                    __global const float* offsets, int count, float2 direction) {
  const int4 p = vlbr_position(), d = vlbr_size(output), s = vlbr_size(input);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  float4 sum;
  float alpha;
  if (s.x == d.x && s.y == d.y && s.z == d.z && (direction.x == 0.0f) != (direction.y == 0.0f)) {
    sum = convolve2_aligned(input, s, p, weights, offsets, count, direction.x != 0.0f);
    alpha = vlbr_read(input, p.x, p.y, p.z).w;
  } else {
    const float4 uvw = vlbr_centre(d, p.x, p.y, p.z);
    const int z = clamp((int)floor(uvw.z * s.z), 0, s.z - 1);
    const float2 step = direction / (float2)(s.x, s.y); /* one input texel in normalised units */
    sum = 0.0f;
    for (int i = 0; i < count; ++i) {
      const float2 o = step * offsets[i];
      sum += weights[i] * (vlbr_bilinear(input, uvw.xy + o, z) + vlbr_bilinear(input, uvw.xy - o, z));
    }
    alpha = vlbr_bilinear(input, uvw.xy, z).w;
  }
  sum.w = alpha;
  vlbr_store(output, p.x, p.y, p.z, sum);
}
