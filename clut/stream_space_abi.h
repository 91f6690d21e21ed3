/*
 * The 480-byte image of a stream colour space as the stream transform kernel receives it.
 *
 * Shared by C++ and OpenCL C: the kernel takes this struct by value, and the host fills it with
 * velumbra::pack_stream_space (clut/stream_space.h). Every byte has a fixed place, so padding is
 * spelled out and both sides check the offsets. Host addresses (matrix element pointers, LUT data
 * pointers) and the id and name strings mean nothing to a device; the packer writes zeros there.
 */
#ifndef VELUMBRA_CLUT_STREAM_SPACE_ABI_H
#define VELUMBRA_CLUT_STREAM_SPACE_ABI_H

#if defined(__OPENCL_VERSION__) || defined(__OPENCL_C_VERSION__)
#define VLBR_SS_U8 uchar
#define VLBR_SS_I32 int
#define VLBR_SS_U32 uint
#define VLBR_SS_U64 ulong
#else
#include <stddef.h>
#include <stdint.h>
#define VLBR_SS_U8 uint8_t
#define VLBR_SS_I32 int32_t
#define VLBR_SS_U32 uint32_t
#define VLBR_SS_U64 uint64_t
#endif

/* A 4x4 float matrix: a 48-byte header (rows, columns, element count, two state words, host
 * address, padding), then the 16 elements in column-major order. */
typedef struct VLBR_StreamSpaceMatrix {
  VLBR_SS_U64 rows;          /* 4 */
  VLBR_SS_U64 columns;       /* 4 */
  VLBR_SS_U64 count;         /* 16 */
  VLBR_SS_U32 state[2];      /* 0, 3 */
  VLBR_SS_U64 host_address;  /* 0 in a packed image */
  VLBR_SS_U8 padding0[8];
  float elements[16];        /* column-major */
  VLBR_SS_U8 padding1[16];
} VLBR_StreamSpaceMatrix;

/* A transfer curve: an on/off byte, then six parameters. */
typedef struct VLBR_StreamSpaceCurve {
  VLBR_SS_U8 enabled;
  VLBR_SS_U8 padding[3];
  float values[6];
} VLBR_StreamSpaceCurve;

/* A 3D LUT description; the grid itself is bound to the kernel as its own texture. */
typedef struct VLBR_StreamSpaceLut {
  VLBR_SS_U8 enabled;
  VLBR_SS_U8 padding0[3];
  VLBR_SS_U32 size;      /* grid points per axis */
  VLBR_SS_U32 channels;  /* floats per grid point */
  VLBR_SS_U32 padding1;
  VLBR_SS_U64 data;      /* 0 in a packed image */
} VLBR_StreamSpaceLut;

typedef struct VLBR_StreamSpace {
  VLBR_SS_I32 type;                 /*   0: 0 named colour space, 30 camera entry */
  VLBR_SS_U8 space_flag;            /*   4 */
  VLBR_SS_U8 padding0[11];
  VLBR_SS_U8 function_is_identity;  /*  16 */
  VLBR_SS_U8 padding1[15];
  VLBR_StreamSpaceMatrix first_matrix;   /*  32, elements at  80 */
  VLBR_StreamSpaceMatrix second_matrix;  /* 160, elements at 208 */
  VLBR_StreamSpaceCurve gamma;             /* 288 */
  VLBR_StreamSpaceCurve curve_parameters;  /* 316 */
  VLBR_SS_U8 extra_parameters[16];         /* 344 */
  VLBR_SS_U8 padding2[8];
  VLBR_SS_U8 lut_is_identity;  /* 368 */
  VLBR_SS_U8 padding3[7];
  VLBR_StreamSpaceLut forward_lut;  /* 376: direction 0 */
  VLBR_StreamSpaceLut inverse_lut;  /* 400: direction 1 */
  VLBR_SS_U8 id[24];                /* 424: host-side only, zero */
  VLBR_SS_U8 name[24];              /* 448: host-side only, zero */
  VLBR_SS_U8 padding4[8];
} __attribute__((aligned(16))) VLBR_StreamSpace;

#undef VLBR_SS_U8
#undef VLBR_SS_I32
#undef VLBR_SS_U32
#undef VLBR_SS_U64

#define VLBR_STREAM_SPACE_SIZE 480

#if defined(__cplusplus)
static_assert(sizeof(VLBR_StreamSpaceMatrix) == 128);
static_assert(offsetof(VLBR_StreamSpaceMatrix, elements) == 48);
static_assert(sizeof(VLBR_StreamSpaceCurve) == 28);
static_assert(sizeof(VLBR_StreamSpaceLut) == 24);
static_assert(offsetof(VLBR_StreamSpaceLut, size) == 4);
static_assert(offsetof(VLBR_StreamSpaceLut, channels) == 8);
static_assert(offsetof(VLBR_StreamSpaceLut, data) == 16);
static_assert(sizeof(VLBR_StreamSpace) == VLBR_STREAM_SPACE_SIZE);
static_assert(alignof(VLBR_StreamSpace) == 16);
static_assert(offsetof(VLBR_StreamSpace, type) == 0);
static_assert(offsetof(VLBR_StreamSpace, space_flag) == 4);
static_assert(offsetof(VLBR_StreamSpace, function_is_identity) == 16);
static_assert(offsetof(VLBR_StreamSpace, first_matrix) == 32);
static_assert(offsetof(VLBR_StreamSpace, first_matrix.elements) == 80);
static_assert(offsetof(VLBR_StreamSpace, second_matrix) == 160);
static_assert(offsetof(VLBR_StreamSpace, second_matrix.elements) == 208);
static_assert(offsetof(VLBR_StreamSpace, gamma) == 288);
static_assert(offsetof(VLBR_StreamSpace, gamma.values) == 292);
static_assert(offsetof(VLBR_StreamSpace, curve_parameters) == 316);
static_assert(offsetof(VLBR_StreamSpace, curve_parameters.values) == 320);
static_assert(offsetof(VLBR_StreamSpace, extra_parameters) == 344);
static_assert(offsetof(VLBR_StreamSpace, lut_is_identity) == 368);
static_assert(offsetof(VLBR_StreamSpace, forward_lut) == 376);
static_assert(offsetof(VLBR_StreamSpace, inverse_lut) == 400);
static_assert(offsetof(VLBR_StreamSpace, id) == 424);
static_assert(offsetof(VLBR_StreamSpace, name) == 448);
#elif defined(__OPENCL_VERSION__) || defined(__OPENCL_C_VERSION__)
/* OpenCL C 1.2 has no static_assert: a negative array size stops the kernel build instead. */
#define VLBR_SS_CHECK(name, condition) typedef char vlbr_stream_space_check_##name[(condition) ? 1 : -1]
VLBR_SS_CHECK(size, sizeof(VLBR_StreamSpace) == VLBR_STREAM_SPACE_SIZE);
VLBR_SS_CHECK(lut_size, sizeof(VLBR_StreamSpaceLut) == 24);
VLBR_SS_CHECK(matrix_size, sizeof(VLBR_StreamSpaceMatrix) == 128);
#if defined(__clang__)
VLBR_SS_CHECK(first_elements, __builtin_offsetof(VLBR_StreamSpace, first_matrix.elements) == 80);
VLBR_SS_CHECK(second_elements, __builtin_offsetof(VLBR_StreamSpace, second_matrix.elements) == 208);
VLBR_SS_CHECK(gamma, __builtin_offsetof(VLBR_StreamSpace, gamma) == 288);
VLBR_SS_CHECK(curve, __builtin_offsetof(VLBR_StreamSpace, curve_parameters) == 316);
VLBR_SS_CHECK(lut_is_identity, __builtin_offsetof(VLBR_StreamSpace, lut_is_identity) == 368);
VLBR_SS_CHECK(forward_lut, __builtin_offsetof(VLBR_StreamSpace, forward_lut) == 376);
VLBR_SS_CHECK(inverse_lut, __builtin_offsetof(VLBR_StreamSpace, inverse_lut) == 400);
#endif
#undef VLBR_SS_CHECK
#endif

#endif /* VELUMBRA_CLUT_STREAM_SPACE_ABI_H */
