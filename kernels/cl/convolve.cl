/* "kernel_convolve_horizontal" and "kernel_convolve_vertical": one direction of a separable
 * convolution of a one-channel plane, from `input` into `output` (both width x height). Tap k of
 * `count` weights reads the texel at offset k - count / 2, so an odd list is centred; outside the
 * plane the edge mode decides (VLBR_EdgeMode). The mask (component `channel`, read bilinearly at
 * normalised coordinates) mixes between the input (0) and the convolved value (1); the 1 x 1
 * texture of ones gives the plain convolution. */

#include "kernels/cl/channel_plane.h"
#include "kernels/kernels_abi.h"

static inline int convolve_index(int i, int n, int edge_mode) {
  if (edge_mode == VLBR_EdgeMirror && n > 1) {
    const int period = 2 * (n - 1);
    i = abs(i) % period;
    return i < n ? i : period - i;
  }
  return clamp(i, 0, n - 1);
}

/* The convolved value at (x, y), inside the plane. */
static inline float convolve_at(__global const float* input, int width, int height, __global const float* weights,
                                int count, int edge_mode, int x, int y, int horizontal) {
  const int n = horizontal ? width : height;
  const int origin = horizontal ? x : y;
  const int first = origin - count / 2;
  __global const float* line = horizontal ? input + (size_t)width * y : input + x;
  const size_t stride = horizontal ? 1 : (size_t)width;
  float sum = 0.0f;
  if (first >= 0 && first + count <= n) {
    /* every tap inside: no edge handling (most texels) */
    __global const float* tap = line + stride * first;
    /* four sums, so that one tap's multiply-add need not wait for the last one's */
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
    int k = 0;
    for (; k + 3 < count; k += 4, tap += 4 * stride) {
      sum += weights[k] * tap[0];
      s1 += weights[k + 1] * tap[stride];
      s2 += weights[k + 2] * tap[2 * stride];
      s3 += weights[k + 3] * tap[3 * stride];
    }
    for (; k < count; ++k, tap += stride) sum += weights[k] * *tap;
    return (sum + s1) + (s2 + s3);
  }
  for (int k = 0; k < count; ++k) {
    const int i = first + k;
    if (edge_mode == VLBR_EdgeZero && (i < 0 || i >= n)) continue;
    sum += weights[k] * line[stride * convolve_index(i, n, edge_mode)];
  }
  return sum;
}

static inline void convolve(__global const float* input, __global float* output, int width, int height,
                            __global const float* weights, int count, int edge_mode, vlbr_bool has_mask,
                            VLBR_TEXTURE_RO mask, int channel, int horizontal) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (x >= width || y >= height) return;
  float sum = convolve_at(input, width, height, weights, count, edge_mode, x, y, horizontal);
  if (has_mask) {
    const float m = texel_component(vlbr_bilinear(mask, vlbr_centre((int4)(width, height, 1, 0), x, y, 0).xy, 0), channel);
    sum = mix(input[x + width * y], sum, m);
  }
  output[x + width * y] = sum;
}

/* Four texels of a row a work-item (x = 4 * its first id), without a mask: the same sums as
 * convolve_at, in the same order, so the result is the same to the bit; where the kernel of all
 * four lies inside the plane (most texels) they run as float4 arithmetic on four consecutive taps,
 * which the device cannot vectorise from the one-texel form (its loop over the taps). */
static inline void convolve4(__global const float* input, __global float* output, int width, int height,
                             __global const float* weights, int count, int edge_mode, int horizontal) {
  const int x = 4 * (int)get_global_id(0), y = get_global_id(1);
  if (x >= width || y >= height) return;
  const int reach = count / 2;
  const bool inside = horizontal ? x - reach >= 0 && x + 3 - reach + count <= width
                                 : x + 3 < width && y - reach >= 0 && y - reach + count <= height;
  if (!inside) {
    for (int i = x; i < min(x + 4, width); ++i)
      output[i + (size_t)width * y] = convolve_at(input, width, height, weights, count, edge_mode, i, y, horizontal);
    return;
  }
  const size_t stride = horizontal ? 1 : (size_t)width;
  __global const float* tap = horizontal ? input + (size_t)width * y + x - reach : input + x + stride * (y - reach);
  float4 s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
  int k = 0;
  for (; k + 3 < count; k += 4, tap += 4 * stride) {
    s0 += weights[k] * vload4(0, tap);
    s1 += weights[k + 1] * vload4(0, tap + stride);
    s2 += weights[k + 2] * vload4(0, tap + 2 * stride);
    s3 += weights[k + 3] * vload4(0, tap + 3 * stride);
  }
  for (; k < count; ++k, tap += stride) s0 += weights[k] * vload4(0, tap);
  vstore4((s0 + s1) + (s2 + s3), 0, output + x + (size_t)width * y);
}

VLBR_WIDE_GROUPS
__kernel void kernel_convolve_horizontal(__global const float* input, __global float* output, int width, int height,
                                         __global const float* weights, int count, int edge_mode,
                                         vlbr_bool has_mask, VLBR_TEXTURE_RO mask, int channel) {
  convolve(input, output, width, height, weights, count, edge_mode, has_mask, mask, channel, 1);
}

VLBR_WIDE_GROUPS
__kernel void kernel_convolve_vertical(__global const float* input, __global float* output, int width, int height,
                                       __global const float* weights, int count, int edge_mode, vlbr_bool has_mask,
                                       VLBR_TEXTURE_RO mask, int channel) {
  convolve(input, output, width, height, weights, count, edge_mode, has_mask, mask, channel, 0);
}

/* The two passes four texels a work-item (convolve4): grid (ceil(width / 4), height). */
__kernel void kernel_convolve_horizontal4(__global const float* input, __global float* output, int width, int height,
                                          __global const float* weights, int count, int edge_mode) {
  convolve4(input, output, width, height, weights, count, edge_mode, 1);
}

__kernel void kernel_convolve_vertical4(__global const float* input, __global float* output, int width, int height,
                                        __global const float* weights, int count, int edge_mode) {
  convolve4(input, output, width, height, weights, count, edge_mode, 0);
}
