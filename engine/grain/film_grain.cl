#include "engine/grain/cl/grain_model.h"
#include "gpu/cl/sampling.h"
#include "gpu/cl/smoothstep.h"

/* Film grain.
 *
 * The generator fills a grain texture laid over the film canvas with zero-mean, unit-variance
 * grain per channel: sparse convolution noise, i.e. grains scattered at random places (a few per
 * cell of a grid, each at a random spot) with random weights, each spread as a smooth round bump.
 * The random weights decorrelate the grains, so the spectrum is that of one bump: round, with no
 * trace of the grid and no period. Fine grain is mixed with the same noise at the clump size, and
 * the three channels are mixed from three independent fields to the requested colour correlation.
 *
 * The resampler lays the grain onto the frame: it averages the grain texture over each frame
 * texel's footprint (exact area weights, so a frame smaller than the canvas never aliases the
 * grain, and a larger one interpolates it linearly) and modulates the frame multiplicatively, as
 * density grain does, with a strength that follows the tonal weights. Zero-mean grain times the
 * frame keeps the mean of every flat patch.
 *
 * Those two serve small grain textures. For the others the same model fills grain tiles once,
 * made directly at the frame's scale (grain_bank.cl): each grain's bump averaged over a frame
 * texel's footprint as the resampler averages the grain texture; every frame the compose kernel
 * then places blocks of the tiles anew and lays them onto the frame as the resampler would. */

/* Work-groups of 64 texels along a row: on the CPU device, groups of 32 to 64 ran the generator
 * 1.5 to 2 times faster than groups of its SIMD width (8), whose per-group cost dominated. */
#define GRAIN_GROUP __attribute__((work_group_size_hint(64, 1, 1)))

/* Relative grain deviation at full amount and full tonal weight, on the canvas. */
#define GRAIN_STRENGTH 0.3f
/* Bound on the relative change of one texel, so that the grain never flips a value's sign. */
#define GRAIN_LIMIT 0.9f

/* Adds the noise at point (qx, qy), in units of the bump radius (one cell per radius), times
 * `gain` to (r, g, b). Scalar throughout and fully unrolled, so that the device can run
 * neighbouring texels side by side in its vector lanes. */
__attribute__((always_inline)) static inline void grain_field(float qx, float qy, uint seed, float gain, float* r, float* g, float* b) {
  float fx = floor(qx), fy = floor(qy);
  int cx = (int)fx, cy = (int)fy;
  float sr = 0.0f, sg = 0.0f, sb = 0.0f;
#pragma unroll
  for (int j = -1; j <= 1; ++j) {
#pragma unroll
    for (int i = -1; i <= 1; ++i) {
      uint cell = grain_cell_hash(cx + i, cy + j, seed);
#pragma unroll
      for (int n = 0; n < GRAIN_POINTS; ++n) {
        /* Each grain's values come from its own hash, so every texel sees the same grains: one
         * hash for its place, one for its three weights. */
        uint place = grain_place_hash(cell, n);
        float dx = (fx + (float)i) + grain_fraction(place) - qx;
        float dy = (fy + (float)j) + grain_fraction(place >> 16) - qy;
        /* No branch: the device runs neighbouring texels in lockstep, and most grains reach some. */
        float w = fmax(1.0f - dx * dx - dy * dy, 0.0f);
        w *= w;
        uint weights = grain_weights_hash(place);
        sr += w * grain_weight(weights);
        sg += w * grain_weight(weights >> 10);
        sb += w * grain_weight(weights >> 20);
      }
    }
  }
  *r += gain * GRAIN_NORM * sr;
  *g += gain * GRAIN_NORM * sg;
  *b += gain * GRAIN_NORM * sb;
}

/* The controls as the model takes them: out-of-range and non-finite values clamp to what the
 * model supports. Uniformity runs from 0.4 (clumps smaller than the grains: nearly independent
 * grains) through 1 (clumps of the grain's own size) to larger clumps. */
static inline float grain_size(float scale) { return isfinite(scale) ? clamp(scale, 0.5f, 1.4f) : 1.0f; }
static inline float grain_clump(float cluster_size) {
  return isfinite(cluster_size) ? clamp(cluster_size, 0.4f, 8.0f) : 1.0f;
}
static inline float grain_angle(float rotation) {
  /* The fast functions want a small angle: whole turns off, without fmod(), whose library call
   * would keep the device from vectorising the kernel. */
  float angle = isfinite(rotation) ? rotation : 0.0f;
  return angle - 6.2831853f * trunc(angle * 0.15915494f);
}

/* The film's three independent grain fields at canvas point (x, y) (canvas texels): fine grains
 * mixed with the same noise at the clump size; zero mean and unit variance per channel. */
__attribute__((always_inline)) static inline void grain_noise(float x, float y, float size, float clump, float angle,
                                                              uint seed, float* r, float* g, float* b) {
  /* Only the pattern turns, the same for every texel: the fast sine and cosine serve. */
  float c = native_cos(angle), sn = native_sin(angle);
  float tx = c * x - sn * y, ty = sn * x + c * y;
  float fine = 1.0f / (GRAIN_RADIUS * size), coarse = fine / clump;
  *r = 0.0f;
  *g = 0.0f;
  *b = 0.0f;
  grain_field(tx * fine, ty * fine, grain_fine_seed(seed), sqrt(1.0f - GRAIN_CLUMP_SHARE), r, g, b);
  grain_field(tx * coarse, ty * coarse, grain_clump_seed(seed), sqrt(GRAIN_CLUMP_SHARE), r, g, b);
}

/* Mixing three independent fields to the requested colour correlation (chroma 1: independent, 0:
 * one grain in all channels): g_c = own n_c + shared (n_r + n_g + n_b), where own = a - b and
 * shared = b for g_c = a n_c + b (sum of the other two), a^2 + 2 b^2 = 1, so that the channels
 * correlate by rho = 1 - chroma: b = t a with t^2 (1 - 2 rho) + 2 t - rho = 0. */
static inline void grain_mix_weights(float color, float* own, float* shared) {
  float chroma = isfinite(color) ? clamp(color, 0.0f, 1.0f) : 1.0f;
  float rho = 1.0f - chroma;
  float q = 1.0f - 2.0f * rho;
  float t = fabs(q) < 1e-4f ? 0.5f * rho : (sqrt(1.0f + rho * q) - 1.0f) / q;
  float a = rsqrt(1.0f + 2.0f * t * t), b = t * a;
  *own = a - b;
  *shared = b;
}

/* `frame`, `int_a` and `int_b` belong to the function's signature; this grain depends on none of
 * them (it is the film's, not the picture's). */
/* Stores (r, g, b, 0) at texel (x, y, z) of a texture of width w and height h, one float at a
 * time: the vectoriser widens scalar values, loads and stores only (not float3 or float4 ones),
 * and the grain kernels are arithmetic-bound enough to gain from it. */
static inline void grain_store(VLBR_TEXTURE t, int w, int h, int x, int y, int z, float r, float g, float b) {
  __global float* texel = (__global float*)(t + vlbr_index((int4)(w, h, 1, 0), x, y, z));
  texel[0] = r;
  texel[1] = g;
  texel[2] = b;
  texel[3] = 0.0f;
}

GRAIN_GROUP __kernel void kernel_film_grain_generator(VLBR_TEXTURE_RO frame, VLBR_TEXTURE grain, int int_a, float cluster_size,
                                          float scale, int int_b, float color, float rotation, float random) {
  /* Threads past the texture's edge (the grid is rounded up to whole groups) redo its last texel
   * and store the same value there: no branch, so the device vectorises the kernel. */
  __global const int* header = (__global const int*)grain;
  int w = header[0], h = header[1];
  int x = min((int)get_global_id(0), w - 1), y = min((int)get_global_id(1), h - 1);
  int z = min((int)get_global_id(2), header[2] - 1);
  float r, g, b, own, shared;
  grain_noise((float)x + 0.5f, (float)y + 0.5f, grain_size(scale), grain_clump(cluster_size), grain_angle(rotation),
              grain_hash(as_uint(random)), &r, &g, &b);
  grain_mix_weights(color, &own, &shared);
  float sum = shared * (r + g + b);
  grain_store(grain, w, h, x, y, z, own * r + sum, own * g + sum, own * b + sum);
}

/* The mean of the grain texture over the window [cx -+ wx/2] x [cy -+ wy/2] (texel i spans
 * [i, i + 1)), each texel weighted by its overlap; edges repeat. */
static inline float3 grain_area(VLBR_TEXTURE_RO t, float cx, float cy, float wx, float wy, int z) {
  float x0 = cx - 0.5f * wx, x1 = cx + 0.5f * wx;
  float y0 = cy - 0.5f * wy, y1 = cy + 0.5f * wy;
  int i0 = (int)floor(x0), i1 = (int)ceil(x1) - 1;
  int j0 = (int)floor(y0), j1 = (int)ceil(y1) - 1;
  float3 sum = (float3)(0.0f);
  for (int j = j0; j <= j1; ++j) {
    float wj = fmin(y1, (float)(j + 1)) - fmax(y0, (float)j);
    float3 row = (float3)(0.0f);
    for (int i = i0; i <= i1; ++i) {
      float wi = fmin(x1, (float)(i + 1)) - fmax(x0, (float)i);
      row += wi * vlbr_fetch(t, i, j, z).xyz;
    }
    sum += wj * row;
  }
  return sum / (wx * wy);
}

/* Bit tests and selects in place of isfinite(), isnan(), isinf() and clamp(), with the same
 * results: the compose runs them in its texel loop, where a library call would stay a call. */
static inline bool grain_is_finite(float v) { return (as_uint(v) & 0x7f800000U) != 0x7f800000U; }
static inline bool grain_is_nan(float v) { return (as_uint(v) & 0x7fffffffU) > 0x7f800000U; }
static inline bool grain_is_inf(float v) { return (as_uint(v) & 0x7fffffffU) == 0x7f800000U; }
/* As clamp(): lo for no number. */
static inline float grain_clamp(float v, float lo, float hi) { return v > lo ? (v < hi ? v : hi) : lo; }

/* A strength control handed as f(x) = 0.68 x + 0.12 x^2 + 0.2: 0 at x = 0, 1 at x = 1. */
static inline float grain_control(float f) {
  float c = (f - 0.2f) * 1.25f;
  return grain_is_finite(f) && c > 0.0f ? c : 0.0f;
}

/* One channel v of a texel times 1 + kg, the relative grain bounded so that it never flips the
 * value's sign. Near the float limit a gain above 1 overflows: the value stays there. A texel
 * that is not finite (softening a frame that holds values near the float limit can overflow)
 * leaves the stage finite all the same: the float limit for an overflow, 0 for no number. */
static inline float grain_modulate(float v, float kg, bool finite) {
  float out = v * (1.0f + grain_clamp(kg, -GRAIN_LIMIT, GRAIN_LIMIT));
  out = grain_is_inf(out) ? v : out;
  return finite ? out : (grain_is_nan(v) ? 0.0f : grain_clamp(v, -FLT_MAX, FLT_MAX));
}

/* Lays grain (gr, gg, gb) (zero mean) onto the texel's red, green and blue: density grain
 * modulates multiplicatively, with a strength that follows the tonal weights, so the mean of a
 * flat patch stays. Scalar, for the device's vector lanes. */
__attribute__((always_inline)) static inline void grain_apply(float* r, float* g, float* b, float gr, float gg,
                                                              float gb, float amount, float shadows, float midtones,
                                                              float highlights) {
  float vr = *r, vg = *g, vb = *b;
  /* Tonal position: luminance on 0 to 1 (values above 1 count as highlights). The three weights
   * are a partition of one: shadows fade out by mid grey, highlights fade in from it, and the
   * midtones hold what lies between, so equal weights give the same grain at every tone. */
  float y = grain_clamp(0.2126f * vr + 0.7152f * vg + 0.0722f * vb, 0.0f, 1.0f);
  float past_shadows = vlbr_smoothstep(0.0f, 0.5f, y);
  float in_highlights = vlbr_smoothstep(0.5f, 1.0f, y);
  /* s (1 - p) + h i + m (p - i) for shadows s, midtones m, highlights h, written so that the parts
   * that do not depend on the texel are worked out once per run. */
  float cs = grain_control(shadows), cm = grain_control(midtones), ch = grain_control(highlights);
  float tone = cs + (cm - cs) * past_shadows + (ch - cm) * in_highlights;
  float k = GRAIN_STRENGTH * grain_control(amount) * tone;
  bool finite = grain_is_finite(vr) && grain_is_finite(vg) && grain_is_finite(vb);
  *r = grain_modulate(vr, k * gr, finite);
  *g = grain_modulate(vg, k * gg, finite);
  *b = grain_modulate(vb, k * gb, finite);
}

__kernel void kernel_film_grain_resampler(VLBR_TEXTURE_RO frame, VLBR_TEXTURE destination, VLBR_TEXTURE_RO grain,
                                          float scale, float amount, float shadows, float midtones,
                                          float highlights) {
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  float4 v = vlbr_read(frame, p.x, p.y, p.z); /* in place: only this texel is read */

  /* Grain sizes past what the generator makes are reached by magnifying its texture. */
  float s = isfinite(scale) ? scale : 1.0f;
  float zoom = fmax(s / clamp(s, 0.5f, 1.4f), 1.0f);
  int4 gs = vlbr_size(grain);
  float fx = (float)gs.x / (float)d.x / zoom, fy = (float)gs.y / (float)d.y / zoom;
  float cx = ((((float)p.x + 0.5f) / (float)d.x - 0.5f) / zoom + 0.5f) * (float)gs.x;
  float cy = ((((float)p.y + 0.5f) / (float)d.y - 0.5f) / zoom + 0.5f) * (float)gs.y;
  int gz = clamp(p.z, 0, gs.z - 1);
  float3 g = grain_area(grain, cx, cy, fmax(fx, 1.0f), fmax(fy, 1.0f), gz);
  float r = v.x, gr = v.y, b = v.z;
  grain_apply(&r, &gr, &b, g.x, g.y, g.z, amount, shadows, midtones, highlights);
  destination[vlbr_index(d, p.x, p.y, p.z)] = (float4)(r, gr, b, v.w);
}

/* The grain of one frame from a bank of tiles that already hold the film's grain at the frame's
 * texel footprint (zero mean, equal variance). The frame is cut into blocks of `block` texels (an
 * even number); the table gives block (i, j) (from -1, `columns` per row) a place in a tile: word 0
 * holds its tile texel offset (x | y << 16), word 1 its tile (low byte) and orientation (bit 8
 * mirrors x, bit 9 mirrors y, bit 10 swaps the axes). Each texel blends the four nearest blocks
 * with weights 1 - t and t per axis, scaled so that their squares sum to one: the variance is the
 * same everywhere and no block edge shows. `weights` holds those two weights by a texel's place
 * between two block centres (0 to block - 1), for both axes.
 *
 * Block centres lie between texels block/2 - 1 and block/2 of each block, so along a row the same
 * four blocks serve runs of block/2 texels starting at multiples of block/2. One work-item lays the
 * grain onto one run: the table, orientations and tile places are worked out once per run, and the
 * texel loop does only the weighted sums, the softening and the grain's application. In each
 * block the run walks one tile texel a step, along a tile row or, with the axes swapped, a
 * column. */

/* Rows of a run that consecutive work-items take (film_grain_kernel.cpp's kRunRows). */
#define GRAIN_RUN_ROWS 8

/* Where block (i, j)'s grain lies under a run of `count` texels: the tile texel under the run's
 * first texel, which lies mx + 1/2 and my + 1/2 texels from the block's centre, and the step in
 * floats to the next texel's. A mirror takes offset m + 1/2 to -(m + 1/2) = ~m + 1/2. */
struct grain_tap {
  __global const float* texel;
  int step;
};

static inline struct grain_tap grain_block_run(__global const float* tiles, int side, int slices,
                                               __global const uint* table, int columns, int i, int j, int mx, int my,
                                               int count) {
  size_t entry = 2 * ((size_t)(i + 1) + (size_t)columns * (size_t)(j + 1));
  uint place = table[entry], how = table[entry + 1];
  bool mirror_x = (how & 0x100U) != 0, swap = (how & 0x400U) != 0;
  int fx = mirror_x ? ~mx : mx, fy = (how & 0x200U) ? ~my : my;
  int along = mirror_x ? -1 : 1;
  int sx = swap ? 0 : along, sy = swap ? along : 0;
  int x = (int)(place & 0xffffU) + (swap ? fy : fx);
  int y = (int)(place >> 16) + (swap ? fx : fy);
  /* The table keeps every texel a block reaches inside its tile; should a run leave it all the
   * same, it reads one texel at the tile's edge throughout: the guard is for memory only. */
  int last = max(count - 1, 0);
  int lx = x + last * sx, ly = y + last * sy;
  bool inside = min(x, lx) >= 0 && max(x, lx) < side && min(y, ly) >= 0 && max(y, ly) < side;
  x = clamp(x, 0, side - 1);
  y = clamp(y, 0, side - 1);
  int z = min((int)(how & 0xffU), slices - 1);
  struct grain_tap tap = {tiles + 4 * vlbr_index((int4)(side, side, slices, 0), x, y, z),
                          inside ? 4 * (sx + sy * side) : 0};
  return tap;
}

/* The 3-tap softening stencil's vertical sum of red, green and blue at float offset `at` of three rows. */
static inline void grain_column(__global const float* above, __global const float* row, __global const float* below,
                                int at, float side, float centre, float* r, float* g, float* b) {
  *r = side * above[at] + centre * row[at] + side * below[at];
  *g = side * above[at + 1] + centre * row[at + 1] + side * below[at + 1];
  *b = side * above[at + 2] + centre * row[at + 2] + side * below[at + 2];
}

/* The 7-tap stencil's vertical sum at float offset `at` of the seven rows around the texel's
 * (taps: the centre's, then 1, 2 and 3 rows out). */
__attribute__((always_inline)) static inline void grain_column7(__global const float* const* rows, const float* taps,
                                                                int at, float* r, float* g, float* b) {
  float sr = taps[0] * rows[3][at], sg = taps[0] * rows[3][at + 1], sb = taps[0] * rows[3][at + 2];
#pragma unroll
  for (int k = 1; k <= 3; ++k) {
    sr += taps[k] * (rows[3 - k][at] + rows[3 + k][at]);
    sg += taps[k] * (rows[3 - k][at + 1] + rows[3 + k][at + 1]);
    sb += taps[k] * (rows[3 - k][at + 2] + rows[3 + k][at + 2]);
  }
  *r = sr;
  *g = sg;
  *b = sb;
}

/* Lays the bank's grain, mixed to the colour correlation, onto one run of a row, from `frame` to
 * `destination`; with a `reach` of 1 or 3, red, green and blue first pass through the separable
 * stencil of 2 reach + 1 taps per axis (`taps`: the centre's, then 1, 2 and 3 texels out), edges
 * clamped (alpha is not softened); with 0 they are laid as they are. `reach` is a constant in
 * every caller, so each kernel keeps only its own stencil's code. Work-items past
 * the frame's edge (the grid is rounded up to whole groups) run no texel. */
__attribute__((always_inline)) static inline void grain_compose_run(
    VLBR_TEXTURE_RO frame, VLBR_TEXTURE destination, VLBR_TEXTURE_RO bank, __global const uint* table,
    __global const float* weights, int columns, int block, float color, float amount, float shadows, float midtones,
    float highlights, int reach, float t0, float t1, float t2, float t3) {
  __global const int* size = (__global const int*)destination;
  int w = size[0], h = size[1], depth = size[2];
  int run = block / 2;
  /* Consecutive work-items take the same run in GRAIN_RUN_ROWS consecutive rows: where a block's
   * axes are swapped, the run walks down a tile column, and the next rows read the texels beside
   * it, in the cache lines it has just loaded. */
  int gx = (int)get_global_id(0), gz = (int)get_global_id(2);
  int gy = (int)get_global_id(1) * GRAIN_RUN_ROWS + gx % GRAIN_RUN_ROWS;
  int x0 = gx / GRAIN_RUN_ROWS * run, y = min(gy, h - 1), z = min(gz, depth - 1);
  int count = gy < h && gz < depth ? clamp(w - x0, 0, run) : 0;
  /* The run's blocks (i, j) to (i + 1, j + 1) and its first texel's place between their centres. */
  int xs = min(x0, w - 1);
  int i = (xs + run) / block - 1, tx = (xs + run) % block;
  int j = (y + run) / block - 1, ty = (y + run) % block;

  __global const int* bank_size = (__global const int*)bank;
  __global const float* tiles = (__global const float*)bank;
  int tile_side = bank_size[0], slices = bank_size[2];
  struct grain_tap t00 = grain_block_run(tiles, tile_side, slices, table, columns, i, j, tx, ty, count);
  struct grain_tap t10 = grain_block_run(tiles, tile_side, slices, table, columns, i + 1, j, tx - block, ty, count);
  struct grain_tap t01 = grain_block_run(tiles, tile_side, slices, table, columns, i, j + 1, tx, ty - block, count);
  struct grain_tap t11 =
      grain_block_run(tiles, tile_side, slices, table, columns, i + 1, j + 1, tx - block, ty - block, count);
  __global const float* b00 = t00.texel;
  __global const float* b10 = t10.texel;
  __global const float* b01 = t01.texel;
  __global const float* b11 = t11.texel;
  float v0 = weights[2 * ty], v1 = weights[2 * ty + 1];
  __global const float* column = weights + 2 * tx;
  float own, shared;
  grain_mix_weights(color, &own, &shared);

  int4 extent = (int4)(w, h, depth, 0);
  __global const float* texels = (__global const float*)frame;
  __global const float* in = texels + 4 * vlbr_index(extent, 0, y, z);
  __global float* out = (__global float*)destination + 4 * vlbr_index(extent, 0, y, z);
  /* The softening's column sums slide along the run: one new column sum per texel. The 3-tap
   * stencil keeps its three in scalars (the default at HD, where this pass is the whole frame); the
   * 7-tap one in arrays. */
  __global const float* above = texels + 4 * vlbr_index(extent, 0, max(y - 1, 0), z);
  __global const float* below = texels + 4 * vlbr_index(extent, 0, min(y + 1, h - 1), z);
  float pr_col = 0.0f, pg_col = 0.0f, pb_col = 0.0f, cr_col = 0.0f, cg_col = 0.0f, cb_col = 0.0f;
  float nr_col = 0.0f, ng_col = 0.0f, nb_col = 0.0f;
  const float taps[4] = {t0, t1, t2, t3};
  __global const float* rows[7];
  float cr[7], cg[7], cb[7];
  if (reach == 1) {
    grain_column(above, in, below, 4 * max(xs - 1, 0), t1, t0, &pr_col, &pg_col, &pb_col);
    grain_column(above, in, below, 4 * xs, t1, t0, &cr_col, &cg_col, &cb_col);
  } else if (reach == 3) {
#pragma unroll
    for (int k = 0; k < 7; ++k) rows[k] = texels + 4 * vlbr_index(extent, 0, clamp(y + k - 3, 0, h - 1), z);
#pragma unroll
    for (int k = 0; k < 6; ++k) grain_column7(rows, taps, 4 * clamp(xs + k - 3, 0, w - 1), &cr[k], &cg[k], &cb[k]);
  }
  for (int n = 0; n < count; ++n) {
    int x = x0 + n;
    float r, g, b;
    if (reach == 1) {
      grain_column(above, in, below, 4 * min(x + 1, w - 1), t1, t0, &nr_col, &ng_col, &nb_col);
      r = t1 * (pr_col + nr_col) + t0 * cr_col;
      g = t1 * (pg_col + ng_col) + t0 * cg_col;
      b = t1 * (pb_col + nb_col) + t0 * cb_col;
      pr_col = cr_col;
      pg_col = cg_col;
      pb_col = cb_col;
      cr_col = nr_col;
      cg_col = ng_col;
      cb_col = nb_col;
    } else if (reach == 3) {
      grain_column7(rows, taps, 4 * min(x + 3, w - 1), &cr[6], &cg[6], &cb[6]);
      r = t0 * cr[3];
      g = t0 * cg[3];
      b = t0 * cb[3];
#pragma unroll
      for (int k = 1; k <= 3; ++k) {
        r += taps[k] * (cr[3 - k] + cr[3 + k]);
        g += taps[k] * (cg[3 - k] + cg[3 + k]);
        b += taps[k] * (cb[3 - k] + cb[3 + k]);
      }
#pragma unroll
      for (int k = 0; k < 6; ++k) {
        cr[k] = cr[k + 1];
        cg[k] = cg[k + 1];
        cb[k] = cb[k + 1];
      }
    } else {
      r = in[4 * x];
      g = in[4 * x + 1];
      b = in[4 * x + 2];
    }
    float a = in[4 * x + 3];
    float u0 = column[2 * n], u1 = column[2 * n + 1];
    float w00 = u0 * v0, w10 = u1 * v0, w01 = u0 * v1, w11 = u1 * v1;
    float nr = w00 * b00[0] + w10 * b10[0] + w01 * b01[0] + w11 * b11[0];
    float ng = w00 * b00[1] + w10 * b10[1] + w01 * b01[1] + w11 * b11[1];
    float nb = w00 * b00[2] + w10 * b10[2] + w01 * b01[2] + w11 * b11[2];
    b00 += t00.step;
    b10 += t10.step;
    b01 += t01.step;
    b11 += t11.step;
    float sum = shared * (nr + ng + nb);
    grain_apply(&r, &g, &b, own * nr + sum, own * ng + sum, own * nb + sum, amount, shadows, midtones, highlights);
    out[4 * x] = r;
    out[4 * x + 1] = g;
    out[4 * x + 2] = b;
    out[4 * x + 3] = a;
  }
}

/* In place, each texel reads only itself. */
GRAIN_GROUP __kernel void kernel_film_grain_compose(VLBR_TEXTURE_RO frame, VLBR_TEXTURE destination, VLBR_TEXTURE_RO bank,
                                                    __global const uint* table, __global const float* weights,
                                                    int columns, int block, float color, float amount, float shadows,
                                                    float midtones, float highlights) {
  grain_compose_run(frame, destination, bank, table, weights, columns, block, color, amount, shadows, midtones,
                    highlights, 0, 1.0f, 0.0f, 0.0f, 0.0f);
}

/* The compose with the film's softening at a sub-texel radius folded in: one pass instead of the
 * softening's two and the compose's one. It reads neighbours, so `frame` is never the
 * destination. */
GRAIN_GROUP __kernel void kernel_film_grain_compose_softened(VLBR_TEXTURE_RO frame, VLBR_TEXTURE destination,
                                                             VLBR_TEXTURE_RO bank, __global const uint* table,
                                                             __global const float* weights, int columns, int block,
                                                             float color, float amount, float shadows,
                                                             float midtones, float highlights, float side,
                                                             float centre) {
  grain_compose_run(frame, destination, bank, table, weights, columns, block, color, amount, shadows, midtones,
                    highlights, 1, centre, side, 0.0f, 0.0f);
}

/* The same with a stencil of up to 7 taps per axis (the softening's default at UHD). */
GRAIN_GROUP __kernel void kernel_film_grain_compose_softened_wide(VLBR_TEXTURE_RO frame, VLBR_TEXTURE destination,
                                                                  VLBR_TEXTURE_RO bank, __global const uint* table,
                                                                  __global const float* weights, int columns,
                                                                  int block, float color, float amount,
                                                                  float shadows, float midtones, float highlights,
                                                                  float t0, float t1, float t2, float t3) {
  grain_compose_run(frame, destination, bank, table, weights, columns, block, color, amount, shadows, midtones,
                    highlights, 3, t0, t1, t2, t3);
}
