/* "kernel_blend": result = s + (blend(s, o) - s) * opacity * mask on red, green and blue with the
 * modes of VLBR_BlendKernelMode; alpha is the source's. The overlay is read with the resampling
 * filter `interpolation` (0 bilinear, 1 Catmull-Rom, 2 box average) at normalised coordinates,
 * except when it has the destination's size: then it is read at the destination texel itself, so
 * a blend whose overlay is also its destination (in place) reads only its own texel and gives the
 * same result on every run. The source and the mask are read the same way (bilinear). */

#include "gpu/cl/sampling.h"
#include "kernels/kernels_abi.h"

static inline float4 blend_read(VLBR_TEXTURE_RO t, int4 p, int4 d, int interpolation) {
  const int4 s = vlbr_size(t);
  if (s.x == d.x && s.y == d.y && s.z == d.z) return vlbr_read(t, p.x, p.y, p.z);
  const int z = clamp((int)floor(((float)p.z + 0.5f) * (float)s.z / (float)d.z), 0, s.z - 1);
  const float2 uv = vlbr_centre(d, p.x, p.y, p.z).xy;
  if (interpolation == 1) return vlbr_bicubic(t, uv, z);
  if (interpolation == 2) {
    const float2 size = (float2)(d.x, d.y);
    return vlbr_box(t, (float2)(p.x, p.y) / size, (float2)(p.x + 1, p.y + 1) / size, z);
  }
  return vlbr_bilinear(t, uv, z);
}

static inline float4 blend_mode(float4 s, float4 o, int mode) {
  switch (mode) {
    case VLBR_BlendAdd: return s + o;
    case VLBR_BlendMultiply: return s * o;
    case VLBR_BlendLighten: return fmax(s, o);
    case VLBR_BlendDarken: return fmin(s, o);
    default: return o;
  }
}

__kernel void kernel_blend(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, VLBR_TEXTURE_RO overlay,
                           vlbr_bool has_mask, float opacity, int mode, int interpolation, VLBR_TEXTURE_RO mask) {
  const int4 p = vlbr_position(), d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  const float4 s = blend_read(source, p, d, 0);
  const float4 o = blend_read(overlay, p, d, interpolation);
  const float4 m = has_mask ? blend_read(mask, p, d, 0) : (float4)(1.0f);
  float4 r = s + (blend_mode(s, o, mode) - s) * opacity * m;
  r.w = s.w;
  vlbr_store(destination, p.x, p.y, p.z, r);
}
