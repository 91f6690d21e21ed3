// "kernel_convolve_horizontal" and "kernel_convolve_vertical": one direction of a separable
// convolution of a one-channel plane, from `input` into `output` (both width x height). Tap k of
// `count` weights reads the texel at offset k - count / 2, so an odd list is centred; outside the
// plane the edge mode decides. The mask (component `channel`, read at normalised coordinates)
// mixes between the input (0) and the convolved value (1); the 1 x 1 texture of ones gives the
// plain convolution.

inline int convolve_index(int i, int n, int edge_mode) {
  if (edge_mode == VLBR_EdgeMirror && n > 1) {
    const int period = 2 * (n - 1);
    i = abs(i) % period;
    return i < n ? i : period - i;
  }
  return clamp(i, 0, n - 1);
}

inline float convolve_line(__global const float* input, int width, int height, int x, int y, int2 direction,
                           __global const float* weights, int count, int edge_mode) {
  const int n = direction.x ? width : height;
  const int origin = direction.x ? x : y;
  float sum = 0.0f;
  for (int k = 0; k < count; ++k) {
    const int i = origin + k - count / 2;
    if (edge_mode == VLBR_EdgeZero && (i < 0 || i >= n)) continue;
    const int j = convolve_index(i, n, edge_mode);
    sum += weights[k] * (direction.x ? input[j + width * y] : input[x + width * j]);
  }
  return sum;
}

inline void convolve(__global const float* input, __global float* output, int width, int height,
                     __global const float* weights, int count, int edge_mode, uchar has_mask, CTEXTURE mask,
                     int channel, int2 direction) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (x >= width || y >= height) return;
  float v = convolve_line(input, width, height, x, y, direction, weights, count, edge_mode);
  if (has_mask) {
    const int3 ms = tex_size(mask);
    const float4 m4 = tex_bilinear(mask, tex_map(x, width, ms.x), tex_map(y, height, ms.y), 0);
    const float m = channel == 0 ? m4.x : channel == 1 ? m4.y : channel == 2 ? m4.z : m4.w;
    v = mix(input[x + width * y], v, m);
  }
  output[x + width * y] = v;
}

__kernel void kernel_convolve_horizontal(__global const float* input, __global float* output, int width, int height,
                                         __global const float* weights, int count, int edge_mode, uchar has_mask,
                                         CTEXTURE mask, int channel) {
  convolve(input, output, width, height, weights, count, edge_mode, has_mask, mask, channel, (int2)(1, 0));
}

__kernel void kernel_convolve_vertical(__global const float* input, __global float* output, int width, int height,
                                       __global const float* weights, int count, int edge_mode, uchar has_mask,
                                       CTEXTURE mask, int channel) {
  convolve(input, output, width, height, weights, count, edge_mode, has_mask, mask, channel, (int2)(0, 1));
}
