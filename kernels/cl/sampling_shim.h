// Stand-in for the kernel library's sampling header until the GPU layer lands; same conventions:
// a texture is a buffer whose first 16 bytes are {width, height, depth, format}, then float4 texels.
#define TEXTURE __global float4*
#define CTEXTURE __global const float4*

// The header fills exactly one float4 element, so it is read through a uint pointer and texels
// start at t[1].
inline int3 tex_size(CTEXTURE t) {
  __global const uint* h = (__global const uint*)t;
  return (int3)((int)h[0], (int)h[1], (int)h[2]);
}
// Coordinates outside the texture repeat the edge texel. In a 4 x 3 texture, (5, 1, 0) clamps to x
// = 3 and reads t[1 + 3 + 4] = t[8].
inline float4 tex_fetch(CTEXTURE t, int x, int y, int z) {
  int3 s = tex_size(t);
  x = clamp(x, 0, s.x - 1); y = clamp(y, 0, s.y - 1); z = clamp(z, 0, s.z - 1);
  return t[1 + x + s.x * (y + s.y * z)];
}
// Unlike tex_fetch this does not clamp, so the caller must pass coordinates inside the texture.
inline void tex_store(TEXTURE t, int x, int y, int z, float4 v) {
  int3 s = tex_size(t);
  t[1 + x + s.x * (y + s.y * z)] = v;
}
// Aligns texel centres: going from 4 texels to 8, x = 0 maps to 0.5 x 8 / 4 - 0.5 = 0.5.
inline float tex_map(int x, int from, int to) { return ((float)x + 0.5f) * (float)to / (float)from - 0.5f; }
inline float4 tex_bilinear(CTEXTURE t, float x, float y, int z) {
  float fx = floor(x), fy = floor(y);
  int ix = (int)fx, iy = (int)fy; float ax = x - fx, ay = y - fy;
  float4 a = mix(tex_fetch(t, ix, iy, z), tex_fetch(t, ix + 1, iy, z), ax);
  float4 b = mix(tex_fetch(t, ix, iy + 1, z), tex_fetch(t, ix + 1, iy + 1, z), ax);
  return mix(a, b, ay);
}
// The weights sum to 1. At t = 0 they are 0, 1, 0, 0; at t = 0.5 they are -0.0625, 0.5625, 0.5625,
// -0.0625, so results can overshoot the input range.
inline float4 catmull_rom_weights(float t) {
  float t2 = t * t, t3 = t2 * t;
  return (float4)(-0.5f * t3 + t2 - 0.5f * t, 1.5f * t3 - 2.5f * t2 + 1.0f, -1.5f * t3 + 2.0f * t2 + 0.5f * t,
                  0.5f * t3 - 0.5f * t2);
}
inline float4 tex_bicubic(CTEXTURE t, float x, float y, int z) {
  float fx = floor(x), fy = floor(y);
  int ix = (int)fx, iy = (int)fy;
  float4 wx = catmull_rom_weights(x - fx), wy = catmull_rom_weights(y - fy);
  float4 r = (float4)(0.0f);
  for (int j = 0; j < 4; ++j) {
    float4 row = tex_fetch(t, ix - 1, iy - 1 + j, z) * wx.x + tex_fetch(t, ix, iy - 1 + j, z) * wx.y +
                 tex_fetch(t, ix + 1, iy - 1 + j, z) * wx.z + tex_fetch(t, ix + 2, iy - 1 + j, z) * wx.w;
    r += row * ((float*)&wy)[j];
  }
  return r;
}
// Bounds are texel edges, texel i spanning i to i + 1, and x1 and y1 must exceed x0 and y0 or the
// area is 0.
inline float4 tex_box_average(CTEXTURE t, float x0, float x1, float y0, float y1, int z) {
  float4 sum = (float4)(0.0f);
  float area = 0.0f;
  for (int j = (int)floor(y0); j < (int)ceil(y1); ++j) {
    const float wy = fmin(y1, j + 1.0f) - fmax(y0, (float)j);
    for (int i = (int)floor(x0); i < (int)ceil(x1); ++i) {
      // From x0 = 0.5 to x1 = 2, texel 0 counts half and texel 1 fully.
      const float w = wy * (fmin(x1, i + 1.0f) - fmax(x0, (float)i));
      sum += w * tex_fetch(t, i, j, z);
      area += w;
    }
  }
  return sum / area;
}
