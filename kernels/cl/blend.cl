// "kernel_blend": result = s + (blend(s, o) - s) * opacity * mask on red, green and blue, with the
// modes of VLBR_BlendingMode; alpha is the source's. The overlay is read with the resampling filter
// `interpolation` (0 bilinear, 1 Catmull-Rom, 2 box average) at normalised coordinates, except
// when it has the destination's size: then it is read at the destination texel itself, so a blend
// whose overlay is also its destination (in place) reads only its own texel and stays
// deterministic. The source and the mask are read the same way.

inline float4 blend_read(CTEXTURE t, int x, int y, int z, int3 d, int interpolation) {
  const int3 s = tex_size(t);
  if (s.x == d.x && s.y == d.y && s.z == d.z) return tex_fetch(t, x, y, z);
  const int sz = clamp((int)floor(((float)z + 0.5f) * (float)s.z / (float)d.z), 0, s.z - 1);
  if (interpolation == 1) return tex_bicubic(t, tex_map(x, d.x, s.x), tex_map(y, d.y, s.y), sz);
  if (interpolation == 2) {
    const float fx = (float)s.x / (float)d.x, fy = (float)s.y / (float)d.y;
    return tex_box_average(t, x * fx, (x + 1) * fx, y * fy, (y + 1) * fy, sz);
  }
  return tex_bilinear(t, tex_map(x, d.x, s.x), tex_map(y, d.y, s.y), sz);
}

inline float4 blend_mode(float4 s, float4 o, int mode) {
  switch (mode) {
    case VLBR_BlendAdd: return s + o;
    case VLBR_BlendMultiply: return s * o;
    case VLBR_BlendLighten: return fmax(s, o);
    case VLBR_BlendDarken: return fmin(s, o);
    default: return o;
  }
}

__kernel void kernel_blend(CTEXTURE source, TEXTURE destination, CTEXTURE overlay, uchar has_mask, float opacity,
                           int mode, int interpolation, CTEXTURE mask) {
  const int x = get_global_id(0), y = get_global_id(1), z = get_global_id(2);
  const int3 d = tex_size(destination);
  if (x >= d.x || y >= d.y || z >= d.z) return;
  const float4 s = blend_read(source, x, y, z, d, 0);
  const float4 o = blend_read(overlay, x, y, z, d, interpolation);
  const float4 m = has_mask ? blend_read(mask, x, y, z, d, 0) : (float4)(1.0f);
  const float4 b = blend_mode(s, o, mode);
  float4 r = s + (b - s) * opacity * m;
  r.w = s.w;
  tex_store(destination, x, y, z, r);
}
