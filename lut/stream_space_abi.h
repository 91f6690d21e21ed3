/*
 * The 480-byte image of a stream colour space as the stream transform kernel receives it.
 *
 * Shared by C++ and OpenCL C: the kernel takes this struct by value, and the host fills it with
 * velumbra::pack_stream_space (lut/stream_space.h). Every byte has a fixed place, so padding is
 * spelled out and both sides check the offsets. Host addresses (matrix element pointers, LUT data
 * pointers) and the id and name strings mean nothing to a device; the packer writes zeros there.
 */
#ifndef VELUMBRA_CLUT_STREAM_SPACE_ABI_H
#define VELUMBRA_CLUT_STREAM_SPACE_ABI_H

#include "gpu/abi/velumbra_abi.h"

/* 64-bit fields only fill the places of host-side counts and pointers. */
#ifdef __OPENCL_VERSION__
#define VLBR_SS_U64 ulong
#else
#define VLBR_SS_U64 uint64_t
#endif
#define VLBR_SS_U8 vlbr_uchar
#define VLBR_SS_I32 vlbr_int
#define VLBR_SS_U32 vlbr_uint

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

/* Both compilers check the same layout. */
#ifdef __cplusplus
static_assert(alignof(VLBR_StreamSpace) == 16);
#endif
VLBR_ABI_ASSERT(sizeof(VLBR_StreamSpaceMatrix) == 128, stream_space_matrix_size);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpaceMatrix, elements) == 48,
                stream_space_matrix_elements);
VLBR_ABI_ASSERT(sizeof(VLBR_StreamSpaceCurve) == 28, stream_space_curve_size);
VLBR_ABI_ASSERT(sizeof(VLBR_StreamSpaceLut) == 24, stream_space_lut_size);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpaceLut, size) == 4, stream_space_lut_grid_size);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpaceLut, channels) == 8, stream_space_lut_channels);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpaceLut, data) == 16, stream_space_lut_data);
VLBR_ABI_ASSERT(sizeof(VLBR_StreamSpace) == VLBR_STREAM_SPACE_SIZE, stream_space_space_size);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, type) == 0, stream_space_type);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, space_flag) == 4, stream_space_space_flag);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, function_is_identity) == 16,
                stream_space_function_is_identity);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, first_matrix) == 32, stream_space_first_matrix);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, first_matrix.elements) == 80,
                stream_space_first_matrix_elements);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, second_matrix) == 160, stream_space_second_matrix);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, second_matrix.elements) == 208,
                stream_space_second_matrix_elements);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, gamma) == 288, stream_space_gamma);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, gamma.values) == 292, stream_space_gamma_values);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, curve_parameters) == 316,
                stream_space_curve_parameters);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, curve_parameters.values) == 320,
                stream_space_curve_values);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, extra_parameters) == 344,
                stream_space_extra_parameters);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, lut_is_identity) == 368,
                stream_space_lut_is_identity);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, forward_lut) == 376, stream_space_forward_lut);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, inverse_lut) == 400, stream_space_inverse_lut);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, id) == 424, stream_space_id);
VLBR_ABI_ASSERT(VLBR_OFFSETOF(VLBR_StreamSpace, name) == 448, stream_space_name);

#endif /* VELUMBRA_CLUT_STREAM_SPACE_ABI_H */
