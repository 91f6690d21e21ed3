#pragma once
/* Colour LUT lookups for OpenCL C kernels: the one way every pass reads a LUT, from a 3D grid
 * texture or from a square LUT image.
 *
 * Grid point i of a grid of n points per axis stands for the colour value i / (n - 1), not for a
 * texel centre, and values between grid points are interpolated trilinearly. A value outside
 * [0, 1] reads the edge of the grid (an identity LUT returns clamp(c, 0, 1)) and NaN reads as 0,
 * so no input reads outside the texture. Both lookups return the LUT's RGBA; a pass keeps its own
 * alpha. NaN handling needs IEEE semantics: do not build these with -cl-finite-math-only. */

#include "gpu/cl/sampling.h"

/* The grid cell of a colour on a grid of n points per axis: returns the lower grid point (x = red,
 * y = green, z = blue) and sets the weights toward the next, from clamp(c, 0, 1) * (n - 1), NaN as
 * 0 (fmax returns its other argument for NaN). A grid point's value i / (n - 1), rounded to float
 * and scaled back, lands up to a few ulps beside i; a weight within 2^-22 of the value range of 0
 * or 1 is snapped onto the grid point, so grid points come back exactly instead of as a blend
 * weighted 1 - epsilon. The snap moves a result by at most 2^-22 of the step between two grid
 * points. Written without comparisons (step): with rint and a select it ran at half the speed.
 * The clamped position is never negative, so truncation is its floor: PoCL's floor is a library
 * routine of a dozen instructions, the conversion one. */
static inline int4 vlbr_lut_cell(float4 colour, int n, float4* weights) {
  float m = (float)(n - 1), snap = m * 0x1p-22f;
  float4 p = fmin(fmax(colour, 0.0f), 1.0f) * m;
  int4 f = convert_int4(p);
  float4 w = p - convert_float4(f);
  float4 up = step(1.0f - snap, w);
  *weights = w * step(snap, w) * (1.0f - up);
  return f + convert_int4(up);
}

/* A 3D LUT: an n x n x n texture with grid point (r, g, b) at index r + n * (g + n * b). A 1D
 * LUT of the system has the same shape and is read the same way. Trilinear between the eight
 * grid points around the colour, addressed once from the header rather than fetched one by one
 * (this runs per pixel in the stream and profile passes); each axis is clamped into the
 * texture's own extent, so a texture of another shape is never read past its end. Offsets are
 * 32-bit: in size_t they took a dozen more instructions per pixel (64-bit multiplies spread over
 * vector lanes), a tenth of the stream pass. A texture of 2^32 texels or more (64 GiB, far beyond
 * any LUT) reads as 0 like an empty one, so an offset never wraps. */
static inline float4 vlbr_lut3d(VLBR_TEXTURE_RO lut, float4 colour) {
  int4 s = vlbr_size(lut);
  if (s.x <= 0 || s.y <= 0 || s.z <= 0 || (ulong)s.x * (ulong)s.y * (ulong)s.z > (ulong)UINT_MAX)
    return (float4)(0.0f);
  float4 w;
  int4 last = s - 1;
  int4 f = min(vlbr_lut_cell(colour, s.x, &w), last);
  int4 next = min(f + 1, last) - f;
  uint row = (uint)s.x, slice = (uint)s.x * (uint)s.y;
  uint dx = (uint)next.x, dy = (uint)next.y * row, dz = (uint)next.z * slice;
  VLBR_TEXTURE_RO t = lut + 1 + ((uint)f.x + row * (uint)f.y + slice * (uint)f.z);
  float4 c00 = mix(t[0], t[dx], w.x);
  float4 c10 = mix(t[dy], t[dy + dx], w.x);
  float4 c01 = mix(t[dz], t[dz + dx], w.x);
  float4 c11 = mix(t[dz + dy], t[dz + dy + dx], w.x);
  return mix(mix(c00, c10, w.y), mix(c01, c11, w.y), w.z);
}

/* The level L of a square LUT image L^3 pixels wide (a grid of L^2 points per axis). */
static inline int vlbr_square_level(VLBR_TEXTURE_RO lut) { return (int)rint(cbrt((float)vlbr_size(lut).x)); }

/* Grid point (r, g, b) of a square LUT image of level L, clamped into the grid: blue picks the
 * tile (L x L tiles, row-major from the top left), red runs along x and green along y inside it. */
static inline float4 vlbr_square_point(VLBR_TEXTURE_RO lut, int level, int r, int g, int b) {
  int n = level * level;
  r = clamp(r, 0, n - 1);
  g = clamp(g, 0, n - 1);
  b = clamp(b, 0, n - 1);
  return vlbr_fetch(lut, (b % level) * n + r, (b / level) * n + g, 0);
}

/* Bilinear over red and green inside the tile of blue b. */
static inline float4 vlbr_square_tile(VLBR_TEXTURE_RO lut, int level, int r, int g, int b, float4 w) {
  float4 top = mix(vlbr_square_point(lut, level, r, g, b), vlbr_square_point(lut, level, r + 1, g, b), w.x);
  float4 bottom =
      mix(vlbr_square_point(lut, level, r, g + 1, b), vlbr_square_point(lut, level, r + 1, g + 1, b), w.x);
  return mix(top, bottom, w.y);
}

/* A square LUT image (the layout of camera and film profile payloads), looked up like a 3D LUT
 * of level^2 points per axis. An image too small to hold a tile gives 0. */
static inline float4 vlbr_lut_square(VLBR_TEXTURE_RO lut, float4 colour) {
  int level = vlbr_square_level(lut);
  if (level < 1) return (float4)(0.0f);
  float4 w;
  int4 f = vlbr_lut_cell(colour, level * level, &w);
  return mix(vlbr_square_tile(lut, level, f.x, f.y, f.z, w), vlbr_square_tile(lut, level, f.x, f.y, f.z + 1, w), w.z);
}
