#pragma once
/* One-channel float planes: the buffers that the channel split writes and the convolutions and the
 * merge read, rows of `width` floats one after the other, no header. Coordinates between a plane
 * and a texture of another size are centre-aligned and normalised and edges clamp, as for
 * textures (gpu/cl/sampling.h). */

#include "gpu/cl/sampling.h"

static inline float plane_fetch(__global const float* plane, int width, int height, int x, int y) {
  return plane[clamp(x, 0, width - 1) + width * clamp(y, 0, height - 1)];
}

/* Bilinear read at normalised coordinates uv. */
static inline float plane_bilinear(__global const float* plane, int width, int height, float2 uv) {
  const float2 p = uv * (float2)(width, height) - 0.5f;
  const float2 f = floor(p);
  const float2 w = p - f;
  const int x = (int)f.x, y = (int)f.y;
  const float top = mix(plane_fetch(plane, width, height, x, y), plane_fetch(plane, width, height, x + 1, y), w.x);
  const float bottom =
      mix(plane_fetch(plane, width, height, x, y + 1), plane_fetch(plane, width, height, x + 1, y + 1), w.x);
  return mix(top, bottom, w.y);
}

/* Component `channel` (0 red .. 3 alpha) of a texel. */
static inline float texel_component(float4 v, int channel) {
  return channel == 0 ? v.x : channel == 1 ? v.y : channel == 2 ? v.z : v.w;
}

/* Component `channel` of texel `index` (vlbr_index) of a texture, read or written alone: the
 * one-plane passes of an in-place convolution touch only the channel they filter. */
static inline float texel_channel(VLBR_TEXTURE_RO t, size_t index, int channel) {
  return ((__global const float*)(t + index))[channel];
}

static inline void store_texel_channel(VLBR_TEXTURE t, size_t index, int channel, float value) {
  ((__global float*)(t + index))[channel] = value;
}
