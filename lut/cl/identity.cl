#include "gpu/cl/sampling.h"

/* Identity LUTs, the destinations of every LUT conversion: grid point (r, g, b) of n points per
 * axis holds (r, g, b) / (n - 1) * a.x + a.y with alpha 1. The host passes a = (1, 0). */

static inline float4 vlbr_identity_colour(int r, int g, int b, int n, float2 a) {
  float m = (float)(n - 1);
  return (float4)((float)r / m * a.x + a.y, (float)g / m * a.x + a.y, (float)b / m * a.x + a.y, 1.0f);
}

/* An n x n x n grid, point (r, g, b) at texel (r, g, b). */
static inline void vlbr_make_grid(VLBR_TEXTURE lut, float2 a) {
  int4 p = vlbr_position();
  int4 s = vlbr_size(lut);
  if (!vlbr_inside(s, p.x, p.y, p.z)) return;
  vlbr_store(lut, p.x, p.y, p.z, vlbr_identity_colour(p.x, p.y, p.z, s.x, a));
}

__kernel void kernel_make3DLut(VLBR_TEXTURE lut, float2 a) { vlbr_make_grid(lut, a); }

/* The system's 1D LUTs have the 3D shape and contents. */
__kernel void kernel_make1DLut(VLBR_TEXTURE lut, float2 a) { vlbr_make_grid(lut, a); }

/* A square LUT image of `level`: level x level tiles of level^2 pixels square, blue selecting the
 * tile (row-major from the top left), red along x and green along y inside it. */
__kernel void kernel_make2DLut(VLBR_TEXTURE lut, float2 a, uint level) {
  int4 p = vlbr_position();
  if (!vlbr_inside(vlbr_size(lut), p.x, p.y, p.z)) return;
  int l = (int)level, n = l * l;
  int b = (p.y / n) * l + p.x / n;
  vlbr_store(lut, p.x, p.y, 0, vlbr_identity_colour(p.x % n, p.y % n, b, n, a));
}
