#include "gpu/cl/lut_sampling.h"

/* Samples `source` at points[i] into texel i of the destination row. Modes: 0 nearest (xyz),
 * 1 bilinear (xy, slice z), 2 bicubic (xy, slice z), 3 box (lo = xy, hi = zw), 4 trilinear (xyz),
 * 5 3D LUT lookup (colour), 6 square LUT image lookup (colour). */
__kernel void kernel_test_sample(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, __global const float4* points,
                                 int mode) {
  int i = get_global_id(0);
  if (i >= vlbr_size(destination).x) return;
  float4 p = points[i];
  float4 value;
  switch (mode) {
    case 0: value = vlbr_nearest(source, p); break;
    case 1: value = vlbr_bilinear(source, p.xy, (int)p.z); break;
    case 2: value = vlbr_bicubic(source, p.xy, (int)p.z); break;
    case 3: value = vlbr_box(source, p.xy, p.zw, 0); break;
    case 4: value = vlbr_trilinear(source, p); break;
    case 5: value = vlbr_lut3d(source, p); break;
    default: value = vlbr_lut_square(source, p); break;
  }
  vlbr_store(destination, i, 0, 0, value);
}

/* Writes back the values it was given, to check the argument layouts end to end. */
__kernel void kernel_test_abi(__global float* out, vlbr_float3 f3, vlbr_float3x3 m, uchar2 b2, vlbr_bool3 b3,
                              vlbr_int3 i3, vlbr_bool flag, float tail) {
  if (get_global_id(0) != 0) return;
  out[0] = f3.x; out[1] = f3.y; out[2] = f3.z;
  for (int k = 0; k < 9; ++k) out[3 + k] = m.m[k];
  out[12] = b2.x; out[13] = b2.y;
  out[14] = b3.x; out[15] = b3.y; out[16] = b3.z;
  out[17] = i3.x; out[18] = i3.y; out[19] = i3.z;
  out[20] = flag;
  out[21] = tail;
}

/* A kernel whose measured group width is 32. */
__attribute__((work_group_size_hint(32, 1, 1))) __kernel void kernel_test_hinted(VLBR_TEXTURE texture) {}

/* One texture (a pass with only a source or only a destination). */
__kernel void kernel_test_one(VLBR_TEXTURE texture) {}

/* destination = source * scale: a pass with an argument of its own. */
__kernel void kernel_test_scale(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, float scale) {
  int4 p = vlbr_position();
  if (!vlbr_inside(vlbr_size(destination), p.x, p.y, p.z)) return;
  vlbr_store(destination, p.x, p.y, p.z, vlbr_fetch(source, p.x, p.y, p.z) * scale);
}
