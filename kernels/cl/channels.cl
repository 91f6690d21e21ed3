/* Channel split ("image_to_one_channel") and merge ("one_channel_to_image").
 *
 * The split writes the components of an RGBA texture into one-channel planes, each of its own
 * size. One dispatch writes every plane of one size (the channels whose bit is set in `channels`,
 * bit 0 red .. bit 3 alpha), so a split at full size reads each texel once. A plane smaller than
 * the texture holds the box average of each plane texel's footprint (the source texels whose
 * centres it covers, as vlbr_box), so a reduction does not alias. The merge writes every channel
 * of its `channels` in one dispatch over the destination, each read from its plane bilinearly at
 * the destination texel, and keeps the components it does not write; it reads the destination
 * only at its own texel, so it runs in place.
 *
 * The transform (kernels/kernels_abi.h) is applied to every source texel before averaging, so the
 * passes in between work on transformed values, and undone after the bilinear read. An optional
 * mask (read bilinearly at normalised coordinates, its component per channel) scales alpha per
 * texel; split and merge read it at the same place, so the merge still undoes the split. The host
 * binds `active` 0 for every channel a dispatch does not write, so none of them costs a logarithm. */

#include "kernels/cl/channel_plane.h"
#include "kernels/cl/channel_transform.h"

static inline float4 channel_mask(vlbr_bool has_mask, VLBR_TEXTURE_RO mask, float2 uv) {
  return has_mask ? vlbr_bilinear(mask, uv, 0) : (float4)(1.0f);
}

__kernel void image_to_one_channel(VLBR_TEXTURE_RO source, __global float* red, __global float* green,
                                   __global float* blue, __global float* opacity, int width, int height,
                                   int channels, float4 alpha, float4 beta, uint4 active, int direction, int type,
                                   vlbr_bool has_mask, VLBR_TEXTURE_RO mask, float4 log_alpha) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (x >= width || y >= height) return;
  const int4 s = vlbr_size(source);
  const int4 p = (int4)(width, height, 1, 0);
  const float4 m = channel_mask(has_mask, mask, vlbr_centre(p, x, y, 0).xy);

  float4 v;
  if (s.x == width && s.y == height) {
    v = channel_transform4(vlbr_read(source, x, y, 0), type, active, direction, alpha, beta, has_mask, m, log_alpha);
  } else {
    /* The source texels whose centres lie in the footprint [x, x + 1) x [y, y + 1) of this plane
     * texel; the nearest one when the plane is larger than the source. */
    const float2 lo = (float2)(x, y) / (float2)(width, height), hi = (float2)(x + 1, y + 1) / (float2)(width, height);
    int x0 = max((int)ceil(lo.x * s.x - 0.5f), 0), x1 = min((int)ceil(hi.x * s.x - 0.5f), s.x);
    int y0 = max((int)ceil(lo.y * s.y - 0.5f), 0), y1 = min((int)ceil(hi.y * s.y - 0.5f), s.y);
    if (x1 <= x0 || y1 <= y0) {
      x0 = clamp((int)floor(0.5f * (lo.x + hi.x) * s.x), 0, s.x - 1), x1 = x0 + 1;
      y0 = clamp((int)floor(0.5f * (lo.y + hi.y) * s.y), 0, s.y - 1), y1 = y0 + 1;
    }
    float4 sum = 0.0f;
    for (int j = y0; j < y1; ++j) {
      for (int i = x0; i < x1; ++i)
        sum += channel_transform4(vlbr_read(source, i, j, 0), type, active, direction, alpha, beta, has_mask, m,
                                  log_alpha);
    }
    v = sum / (float)((x1 - x0) * (y1 - y0));
  }
  const size_t i = (size_t)x + (size_t)width * (size_t)y;
  if (channels & 1) red[i] = v.x;
  if (channels & 2) green[i] = v.y;
  if (channels & 4) blue[i] = v.z;
  if (channels & 8) opacity[i] = v.w;
}

/* A plane's value at destination texel p: its own texel at the destination's size, else bilinear. */
static inline float merge_read(__global const float* plane, int width, int height, int4 d, int4 p, float2 uv) {
  return width == d.x && height == d.y ? plane[p.x + width * p.y] : plane_bilinear(plane, width, height, uv);
}

__kernel void one_channel_to_image(VLBR_TEXTURE destination, VLBR_TEXTURE_RO current, __global const float* red,
                                   __global const float* green, __global const float* blue,
                                   __global const float* opacity, int4 widths, int4 heights, int channels,
                                   float4 alpha, float4 beta, uint4 active, int direction, int type,
                                   vlbr_bool has_mask, VLBR_TEXTURE_RO mask, float4 log_alpha) {
  const int4 p = vlbr_position();
  const int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float2 uv = vlbr_centre(d, p.x, p.y, p.z).xy;
  const float4 m = channel_mask(has_mask, mask, uv);
  float4 texel = channels == 15 ? (float4)(0.0f) : vlbr_read(current, p.x, p.y, p.z);
  if (channels & 1) texel.x = merge_read(red, widths.x, heights.x, d, p, uv);
  if (channels & 2) texel.y = merge_read(green, widths.y, heights.y, d, p, uv);
  if (channels & 4) texel.z = merge_read(blue, widths.z, heights.z, d, p, uv);
  if (channels & 8) texel.w = merge_read(opacity, widths.w, heights.w, d, p, uv);
  vlbr_store(destination, p.x, p.y, p.z,
             channel_transform4(texel, type, active, direction, alpha, beta, has_mask, m, log_alpha));
}

/* The split and the merge of the planes of the texture's own size when there is no mask (every
 * plane, usually): straight-line kernels, which the device vectorises where it cannot vectorise
 * the general ones above. The merge keeps the components it does not write. */
__kernel void image_to_channels(VLBR_TEXTURE_RO source, __global float* red, __global float* green,
                                __global float* blue, __global float* opacity, int channels, float4 alpha, float4 beta,
                                uint4 active, int direction, int type, float4 log_alpha) {
  const int4 p = vlbr_position(), s = vlbr_size(source);
  if (!vlbr_inside(s, p.x, p.y, p.z)) return;
  const float4 v = channel_transform4(vlbr_read(source, p.x, p.y, 0), type, active, direction, alpha, beta, false,
                                      (float4)(1.0f), log_alpha);
  const size_t i = (size_t)p.x + (size_t)s.x * (size_t)p.y;
  if (channels & 1) red[i] = v.x;
  if (channels & 2) green[i] = v.y;
  if (channels & 4) blue[i] = v.z;
  if (channels & 8) opacity[i] = v.w;
}

__kernel void channels_to_image(VLBR_TEXTURE destination, __global const float* red, __global const float* green,
                                __global const float* blue, __global const float* opacity, int channels, float4 alpha,
                                float4 beta, uint4 active, int direction, int type, float4 log_alpha) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const size_t i = (size_t)p.x + (size_t)d.x * (size_t)p.y, at = vlbr_index(d, p.x, p.y, p.z);
  float4 v = (float4)(0.0f);
  if (channels != 15) v = destination[at];
  if (channels & 1) v.x = red[i];
  if (channels & 2) v.y = green[i];
  if (channels & 4) v.z = blue[i];
  if (channels & 8) v.w = opacity[i];
  destination[at] = channel_transform4(v, type, active, direction, alpha, beta, false, (float4)(1.0f), log_alpha);
}

/* The split and merge of one channel of a texture and a plane of its size, without a mask, for a
 * convolution in place: the other channels stay in the texture as they are. One float per
 * work-item and no early return (positions past the edge read the edge texel and store nothing),
 * so the device vectorises them. The split applies the transform forward, the merge inverse, each
 * where the host's `on` is set. */
VLBR_WIDE_GROUPS
__kernel void image_to_plane(VLBR_TEXTURE_RO source, __global float* plane, int channel, float alpha, float beta,
                             uint on, float log_alpha) {
  const int4 p = vlbr_position(), s = vlbr_size(source);
  const size_t i = (size_t)min(p.x, s.x - 1) + (size_t)s.x * (size_t)min(p.y, s.y - 1);
  const float v = channel_forward(texel_channel(source, 1 + i, channel), on, alpha, beta, log_alpha);
  if (p.x < s.x && p.y < s.y) plane[i] = v;
}

VLBR_WIDE_GROUPS
__kernel void plane_to_image(VLBR_TEXTURE destination, __global const float* plane, int channel, float alpha,
                             float beta, uint on, float log_alpha) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  const size_t i = (size_t)min(p.x, d.x - 1) + (size_t)d.x * (size_t)min(p.y, d.y - 1);
  const float v = channel_inverse(plane[i], on, alpha, beta, log_alpha);
  if (p.x < d.x && p.y < d.y) store_texel_channel(destination, 1 + i, channel, v);
}
