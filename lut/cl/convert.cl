#include "gpu/cl/lut_sampling.h"

/* Conversions between LUT kinds. The destination is an identity LUT of the target kind and size,
 * bound twice: each thread reads the colour its texel stands for from `identity`, looks the
 * source up at that colour and writes the result over the same texel of `destination`. A thread
 * touches only its own texel, so the aliased arguments are safe. The destination's layout never
 * matters here, only the source's: a 3D grid (1D, 3D and Hald sources) or a square image. */

static inline void vlbr_convert(VLBR_TEXTURE_RO identity, VLBR_TEXTURE destination, VLBR_TEXTURE_RO source,
                                bool square_source) {
  int4 p = vlbr_position();
  if (!vlbr_inside(vlbr_size(destination), p.x, p.y, p.z)) return;
  float4 colour = vlbr_read(identity, p.x, p.y, p.z);
  vlbr_store(destination, p.x, p.y, p.z, square_source ? vlbr_lut_square(source, colour) : vlbr_lut3d(source, colour));
}

/* The conversion functions, by the kind of their source. */
#define VLBR_CONVERSION(name, square_source)                                                           \
  __kernel void name(VLBR_TEXTURE_RO identity, VLBR_TEXTURE destination, VLBR_TEXTURE_RO source) {     \
    vlbr_convert(identity, destination, source, square_source);                                        \
  }

VLBR_CONVERSION(kernel_resample3DLut_to_3DLut, false)
VLBR_CONVERSION(kernel_convert3DLut_to_1DLut, false)
VLBR_CONVERSION(kernel_convert3DLut_to_2DLut, false)
VLBR_CONVERSION(kernel_convert1DLut_to_2DLut, false)
VLBR_CONVERSION(kernel_convert1DLut_to_3DLut, false)
VLBR_CONVERSION(kernel_resample2DLut_to_2DLut, true)
VLBR_CONVERSION(kernel_convert2DLut_to_1DLut, true)
VLBR_CONVERSION(kernel_convert2DLut_to_3DLut, true)
