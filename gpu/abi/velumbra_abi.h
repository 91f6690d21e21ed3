#pragma once
/* The argument ABI shared by the C++ passes and the OpenCL C kernels: one header, compiled by both
 * (OpenCL C defines __OPENCL_VERSION__). Binding is by index, one OpenCL argument per index:
 *
 *   C++ CommandEncoder::set(...)     bytes  OpenCL C parameter type
 *   TextureHolder                     -      VLBR_TEXTURE / VLBR_TEXTURE_RO (header + float4 texels)
 *   MemoryHolder                      -      __global T*
 *   bool                              1      vlbr_bool (uchar: OpenCL C kernels cannot take bool)
 *   char, signed/unsigned char        1      char / uchar
 *   short, unsigned short             2      short / ushort
 *   int, unsigned int, float          4      int / uint / float
 *   math::float2, int2, uint2         8      float2 / int2 / uint2
 *   math::float3, int3, uint3        12      vlbr_float3 / vlbr_int3 / vlbr_uint3 (packed; the
 *                                            OpenCL float3 is 16 bytes)
 *   math::float4, int4, uint4        16      float4 / int4 / uint4
 *   math::bool2, bool3, bool4       2,3,4    uchar2 / vlbr_bool3 / uchar4
 *   2x2, 3x3, 4x4 float matrices  16,36,64   vlbr_float2x2 / vlbr_float3x3 / vlbr_float4x4
 *                                            (columns one after the other)
 *
 * Records handed over as bytes are declared here (or in a header of their own that includes this
 * one) with VLBR_ABI_ASSERT on size and offsets, so both compilers check the same layout. */

#ifdef __OPENCL_VERSION__

typedef uchar vlbr_uchar;
typedef uint vlbr_uint;
typedef int vlbr_int;
typedef float vlbr_float;
#define VLBR_ABI_ASSERT(condition, name) typedef char vlbr_abi_assert_##name[(condition) ? 1 : -1]
#define VLBR_OFFSETOF(type, member) __builtin_offsetof(type, member)

/* A texture argument: the buffer's first float4 is the header, the texels follow. */
#define VLBR_TEXTURE __global float4*
#define VLBR_TEXTURE_RO __global const float4*

#else

#include <cstddef>
#include <cstdint>

typedef uint8_t vlbr_uchar;
typedef uint32_t vlbr_uint;
typedef int32_t vlbr_int;
typedef float vlbr_float;
#define VLBR_ABI_ASSERT(condition, name) static_assert(condition, #name)
#define VLBR_OFFSETOF(type, member) offsetof(type, member)

#endif

typedef vlbr_uchar vlbr_bool;

typedef struct { vlbr_float x, y, z; } vlbr_float3;
typedef struct { vlbr_int x, y, z; } vlbr_int3;
typedef struct { vlbr_uint x, y, z; } vlbr_uint3;
typedef struct { vlbr_uchar x, y, z; } vlbr_bool3;

/* Column-major: element (row r, column c) is m[c * rows + r]. */
typedef struct { vlbr_float m[4]; } vlbr_float2x2;
typedef struct { vlbr_float m[9]; } vlbr_float3x3;
typedef struct { vlbr_float m[16]; } vlbr_float4x4;

VLBR_ABI_ASSERT(sizeof(vlbr_float3) == 12, float3_is_12_bytes);
VLBR_ABI_ASSERT(sizeof(vlbr_int3) == 12, int3_is_12_bytes);
VLBR_ABI_ASSERT(sizeof(vlbr_uint3) == 12, uint3_is_12_bytes);
VLBR_ABI_ASSERT(sizeof(vlbr_bool3) == 3, bool3_is_3_bytes);
VLBR_ABI_ASSERT(sizeof(vlbr_float2x2) == 16, float2x2_is_16_bytes);
VLBR_ABI_ASSERT(sizeof(vlbr_float3x3) == 36, float3x3_is_36_bytes);
VLBR_ABI_ASSERT(sizeof(vlbr_float4x4) == 64, float4x4_is_64_bytes);

/* The header at the start of every texture buffer. Texels follow at byte 16, so they keep the
 * 16-byte alignment of float4. */
typedef struct {
  vlbr_uint width;
  vlbr_uint height;
  vlbr_uint depth;
  vlbr_uint format; /* PixelFormat: 1 = rgba32float */
} vlbr_texture_header;

VLBR_ABI_ASSERT(sizeof(vlbr_texture_header) == 16, texture_header_is_16_bytes);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(vlbr_texture_header, format) == 12, texture_header_format_offset);

#define VLBR_TEXTURE_HEADER_BYTES 16
