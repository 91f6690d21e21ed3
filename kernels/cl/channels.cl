// Channel split ("image_to_one_channel") and merge ("one_channel_to_image").
//
// The split writes one component of an RGBA texture into a one-channel plane of its own size. A
// plane smaller than the texture holds the box average of each plane texel's footprint, weighted
// by how much of every source texel the footprint covers, so a reduction never aliases. The merge
// reads its plane bilinearly at the destination texel and writes that one component, leaving the
// other three as they are; it reads the destination only at its own texel, so it runs in place.
//
// The transform (see kernels_abi.h) is applied to every source texel before averaging, so the
// passes in between work on transformed values, and undone after the bilinear read. An optional
// mask scales alpha per texel (component `channel` of the mask, read at normalised coordinates):
// where it is 0 the transform degenerates to x / beta, and split and merge read the same mask
// value at the same place, so the merge still undoes the split exactly.

inline float channel_log_forward(float x, float alpha, float beta) {
  const float gain = alpha / beta;
  const float t = fabs(x) * gain;
  // log1p(gain |x|) without overflowing gain |x| for |x| near the float limit.
  const float l = t < 1.0e30f ? log1p(t) : log(gain) + log(fabs(x));
  return copysign(l / log1p(alpha), x);
}

inline float channel_log_inverse(float y, float alpha, float beta) {
  const float gain = alpha / beta;
  const float z = fabs(y) * log1p(alpha);
  // expm1(z) / gain, computed as exp(z - log(gain)) where expm1 alone would overflow first.
  const float m = z < 80.0f ? expm1(z) / gain : exp(z - log(gain));
  return copysign(m, y);
}

// The transform of one value; `forward` selects the direction. Unknown types, an inactive channel
// and direction 2 leave the value as it is.
inline float channel_transform(float v, int type, uint active, int direction, float alpha, float beta,
                               float mask) {
  if (active == 0u || type != VLBR_ChannelTransformLog) return v;
  if (direction != VLBR_ChannelForward && direction != VLBR_ChannelInverse) return v;
  const float b = (beta > 0.0f && isfinite(beta)) ? beta : 1.0f;
  const float a = (isfinite(alpha) ? alpha : 0.0f) * mask;
  if (!(a > 1.0e-6f)) return direction == VLBR_ChannelForward ? v / b : v * b;
  return direction == VLBR_ChannelForward ? channel_log_forward(v, a, b) : channel_log_inverse(v, a, b);
}

inline float channel_component(float4 v, int channel) {
  return channel == 0 ? v.x : channel == 1 ? v.y : channel == 2 ? v.z : v.w;
}

inline float channel_mask(uchar has_mask, CTEXTURE mask, int channel, int x, int y, int width, int height) {
  if (!has_mask) return 1.0f;
  const int3 ms = tex_size(mask);
  return channel_component(tex_bilinear(mask, tex_map(x, width, ms.x), tex_map(y, height, ms.y), 0), channel);
}

__kernel void image_to_one_channel(CTEXTURE source, __global float* plane, int width, int height, int channel,
                                   float alpha, float beta, uint active, int direction, int type, uchar has_mask,
                                   CTEXTURE mask) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (x >= width || y >= height) return;
  const int3 s = tex_size(source);
  const float m = channel_mask(has_mask, mask, channel, x, y, width, height);

  // Footprint of this plane texel in source texels: [x0, x1) x [y0, y1).
  const float sx = (float)s.x / (float)width, sy = (float)s.y / (float)height;
  const float x0 = x * sx, x1 = x0 + sx, y0 = y * sy, y1 = y0 + sy;
  float sum = 0.0f, area = 0.0f;
  for (int j = (int)floor(y0); j < (int)ceil(y1); ++j) {
    const float wy = fmin(y1, j + 1.0f) - fmax(y0, (float)j);
    for (int i = (int)floor(x0); i < (int)ceil(x1); ++i) {
      const float w = wy * (fmin(x1, i + 1.0f) - fmax(x0, (float)i));
      const float v = channel_component(tex_fetch(source, i, j, 0), channel);
      sum += w * channel_transform(v, type, active, direction, alpha, beta, m);
      area += w;
    }
  }
  plane[x + width * y] = sum / area;
}

__kernel void one_channel_to_image(TEXTURE destination, CTEXTURE current, __global const float* plane, int width,
                                   int height, int channel, float alpha, float beta, uint active, int direction,
                                   int type, uchar has_mask, CTEXTURE mask) {
  const int x = get_global_id(0), y = get_global_id(1), z = get_global_id(2);
  const int3 d = tex_size(destination);
  if (x >= d.x || y >= d.y || z >= d.z) return;
  const float m = channel_mask(has_mask, mask, channel, x, y, d.x, d.y);
  const float v = plane_bilinear(plane, width, height, tex_map(x, d.x, width), tex_map(y, d.y, height));
  float4 texel = tex_fetch(current, x, y, z);
  const float r = channel_transform(v, type, active, direction, alpha, beta, m);
  if (channel == 0) texel.x = r;
  else if (channel == 1) texel.y = r;
  else if (channel == 2) texel.z = r;
  else texel.w = r;
  tex_store(destination, x, y, z, texel);
}
