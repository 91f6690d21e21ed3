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

/* The grid coordinate of value c on an axis of n points: clamp(c, 0, 1) * (n - 1), NaN as 0.
 * A grid point's value i / (n - 1), rounded to float and scaled back, lands up to a few ulps
 * beside i; within 2^-22 of the value range it is snapped onto i, so grid points come back
 * exactly instead of as a blend weighted 1 - epsilon. The snap moves a result by at most 2^-22
 * of the step between two grid points. */
static inline float vlbr_lut_coordinate(float c, int n) {
  float m = (float)(n - 1);
  float p = (isnan(c) ? 0.0f : clamp(c, 0.0f, 1.0f)) * m;
  float nearest = rint(p);
  return fabs(p - nearest) <= m * 0x1p-22f ? nearest : p;
}

/* The grid coordinates (x = red, y = green, z = blue) of a colour on a grid of n points. */
static inline float4 vlbr_lut_position(float4 colour, int n) {
  return (float4)(vlbr_lut_coordinate(colour.x, n), vlbr_lut_coordinate(colour.y, n),
                  vlbr_lut_coordinate(colour.z, n), 0.0f);
}

/* A 3D LUT: an n x n x n texture with grid point (r, g, b) at index r + n * (g + n * b). A 1D
 * LUT of the system has the same shape and is read the same way. */
static inline float4 vlbr_lut3d(VLBR_TEXTURE_RO lut, float4 colour) {
  return vlbr_trilinear_texel(lut, vlbr_lut_position(colour, vlbr_size(lut).x));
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
  float4 p = vlbr_lut_position(colour, level * level);
  float4 f = floor(p);
  float4 w = p - f;
  int r = (int)f.x, g = (int)f.y, b = (int)f.z;
  return mix(vlbr_square_tile(lut, level, r, g, b, w), vlbr_square_tile(lut, level, r, g, b + 1, w), w.z);
}
