#pragma once
/* What the grain bank's kernels and make_bank agree on, shared by C++ and OpenCL C. */

/* A bank kernel's work-item makes a patch of VLBR_BANK_PATCH x VLBR_BANK_PATCH texels, with 12 kB
 * of accumulators. On the CPU device patches of 16 took 15% longer (more grains visited by two
 * patches at their borders); 64 ran no faster on all cores. */
#define VLBR_BANK_PATCH 32

/* Per patch, the sums of its texels' red, green and blue, then of their squares. */
#define VLBR_BANK_PATCH_SUMS 6

/* Per tile, the normalisation: the means to take off (red, green, blue, 0), then the gains
 * (red, green, blue, 1). */
#define VLBR_BANK_TILE_AFFINE 8
