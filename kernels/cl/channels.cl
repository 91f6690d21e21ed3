/* Channel split ("image_to_one_channel") and merge ("one_channel_to_image").
 *
 * The split writes one component of an RGBA texture into a one-channel plane of its own size. A
 * plane smaller than the texture holds the box average of each plane texel's footprint (the source
 * texels whose centres it covers, as vlbr_box), so a reduction does not alias. The merge reads its
 * plane bilinearly at the destination texel and writes that one component, keeping the other
 * three; it reads the destination only at its own texel, so it runs in place.
 *
 * The transform (kernels/kernels_abi.h) is applied to every source texel before averaging, so the
 * passes in between work on transformed values, and undone after the bilinear read. An optional
 * mask (component `channel`, read bilinearly at normalised coordinates) scales alpha per texel;
 * split and merge read it at the same place, so the merge still undoes the split. */

#include "kernels/cl/channel_plane.h"
#include "kernels/kernels_abi.h"

/* `scale` is log1p(alpha). */
static inline float channel_log_forward(float x, float alpha, float beta, float scale) {
  const float gain = alpha / beta;
  const float t = fabs(x) * gain;
  /* log1p(gain |x|) without overflowing gain |x| for |x| near the float limit */
  const float l = t < 1.0e30f ? log1p(t) : log(gain) + log(fabs(x));
  return copysign(l / scale, x);
}

static inline float channel_log_inverse(float y, float alpha, float beta, float scale) {
  const float gain = alpha / beta;
  const float z = fabs(y) * scale;
  /* expm1(z) / gain, as exp(z - log(gain)) where expm1 alone would overflow first */
  const float m = z < 80.0f ? expm1(z) / gain : exp(z - log(gain));
  return copysign(m, y);
}

/* Unknown types, an inactive channel and direction 2 leave the value as it is. A beta that is not
 * a positive finite number counts as 1, and an alpha of at most 1e-6 gives the limit x / beta.
 * `log_alpha` is the host's log1p(alpha), the curve's scale wherever there is no mask; a mask
 * changes alpha per texel, and so its scale. */
static inline float channel_transform(float v, int type, uint active, int direction, float alpha, float beta,
                                      vlbr_bool has_mask, float mask, float log_alpha) {
  if (active == 0u || type != VLBR_ChannelTransformLog) return v;
  if (direction != VLBR_ChannelForward && direction != VLBR_ChannelInverse) return v;
  const float b = (beta > 0.0f && isfinite(beta)) ? beta : 1.0f;
  const float a = (isfinite(alpha) ? alpha : 0.0f) * mask;
  if (!(a > 1.0e-6f)) return direction == VLBR_ChannelForward ? v / b : v * b;
  const float scale = has_mask ? log1p(a) : log_alpha;
  return direction == VLBR_ChannelForward ? channel_log_forward(v, a, b, scale)
                                          : channel_log_inverse(v, a, b, scale);
}

static inline float channel_mask(vlbr_bool has_mask, VLBR_TEXTURE_RO mask, int channel, float2 uv) {
  return has_mask ? texel_component(vlbr_bilinear(mask, uv, 0), channel) : 1.0f;
}

__kernel void image_to_one_channel(VLBR_TEXTURE_RO source, __global float* plane, int width, int height,
                                   int channel, float alpha, float beta, uint active, int direction, int type,
                                   vlbr_bool has_mask, VLBR_TEXTURE_RO mask, float log_alpha) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (x >= width || y >= height) return;
  const int4 s = vlbr_size(source);
  const int4 p = (int4)(width, height, 1, 0);
  const float m = channel_mask(has_mask, mask, channel, vlbr_centre(p, x, y, 0).xy);

  if (s.x == width && s.y == height) {
    const float v = texel_component(vlbr_read(source, x, y, 0), channel);
    plane[x + width * y] = channel_transform(v, type, active, direction, alpha, beta, has_mask, m, log_alpha);
    return;
  }
  /* The source texels whose centres lie in the footprint [x, x + 1) x [y, y + 1) of this plane
   * texel; the nearest one when the plane is larger than the source. */
  const float2 lo = (float2)(x, y) / (float2)(width, height), hi = (float2)(x + 1, y + 1) / (float2)(width, height);
  int x0 = max((int)ceil(lo.x * s.x - 0.5f), 0), x1 = min((int)ceil(hi.x * s.x - 0.5f), s.x);
  int y0 = max((int)ceil(lo.y * s.y - 0.5f), 0), y1 = min((int)ceil(hi.y * s.y - 0.5f), s.y);
  if (x1 <= x0 || y1 <= y0) {
    x0 = clamp((int)floor(0.5f * (lo.x + hi.x) * s.x), 0, s.x - 1), x1 = x0 + 1;
    y0 = clamp((int)floor(0.5f * (lo.y + hi.y) * s.y), 0, s.y - 1), y1 = y0 + 1;
  }
  float sum = 0.0f;
  for (int j = y0; j < y1; ++j) {
    for (int i = x0; i < x1; ++i)
      sum += channel_transform(texel_component(vlbr_read(source, i, j, 0), channel), type, active, direction, alpha,
                               beta, has_mask, m, log_alpha);
  }
  plane[x + width * y] = sum / (float)((x1 - x0) * (y1 - y0));
}

__kernel void one_channel_to_image(VLBR_TEXTURE destination, VLBR_TEXTURE_RO current, __global const float* plane,
                                   int width, int height, int channel, float alpha, float beta, uint active,
                                   int direction, int type, vlbr_bool has_mask, VLBR_TEXTURE_RO mask,
                                   float log_alpha) {
  const int4 p = vlbr_position();
  const int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float2 uv = vlbr_centre(d, p.x, p.y, p.z).xy;
  const float m = channel_mask(has_mask, mask, channel, uv);
  const float v = (width == d.x && height == d.y) ? plane[p.x + width * p.y] : plane_bilinear(plane, width, height, uv);
  const float r = channel_transform(v, type, active, direction, alpha, beta, has_mask, m, log_alpha);
  float4 texel = vlbr_read(current, p.x, p.y, p.z);
  if (channel == 0) texel.x = r;
  else if (channel == 1) texel.y = r;
  else if (channel == 2) texel.z = r;
  else texel.w = r;
  vlbr_store(destination, p.x, p.y, p.z, texel);
}
