#include "engine/grain/cl/grain_model.h"
#include "gpu/cl/sampling.h"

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

/* A strength control handed as f(x) = 0.68 x + 0.12 x^2 + 0.2: 0 at x = 0, 1 at x = 1. */
static inline float grain_control(float f) { return isfinite(f) ? fmax(0.0f, (f - 0.2f) * 1.25f) : 0.0f; }

/* One channel v of a texel times 1 + kg, the relative grain bounded so that it never flips the
 * value's sign. Near the float limit a gain above 1 overflows: the value stays there. A texel
 * that is not finite (softening a frame that holds values near the float limit can overflow)
 * leaves the stage finite all the same: the float limit for an overflow, 0 for no number. */
static inline float grain_modulate(float v, float kg, bool finite) {
  float out = v * (1.0f + clamp(kg, -GRAIN_LIMIT, GRAIN_LIMIT));
  out = isinf(out) ? v : out;
  return finite ? out : (isnan(v) ? 0.0f : clamp(v, -FLT_MAX, FLT_MAX));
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
  float y = clamp(0.2126f * vr + 0.7152f * vg + 0.0722f * vb, 0.0f, 1.0f);
  float in_shadows = 1.0f - smoothstep(0.0f, 0.5f, y);
  float in_highlights = smoothstep(0.5f, 1.0f, y);
  float tone = grain_control(shadows) * in_shadows + grain_control(highlights) * in_highlights +
               grain_control(midtones) * (1.0f - in_shadows - in_highlights);
  float k = GRAIN_STRENGTH * grain_control(amount) * tone;
  bool finite = isfinite(vr) && isfinite(vg) && isfinite(vb);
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
 * texel footprint (zero mean, equal variance). The frame is cut into blocks of `block` texels;
 * the table gives block (i, j) (from -1, `columns` per row) a place in a tile: word 0 holds its
 * tile texel offset (x | y << 16), word 1 its tile (low byte) and orientation (bit 8 mirrors x,
 * bit 9 mirrors y, bit 10 swaps the axes). Each texel blends the four nearest blocks with weights
 * 1 - t and t per axis, scaled so that their squares sum to one: the variance is the same
 * everywhere and no block edge shows. Adds block (i, j)'s grain at offset (dx, dy) from the block's
 * centre, times `weight`, to (r, g, b). */
__attribute__((always_inline)) static inline void grain_block(__global const float* bank, int side, int slices,
                                                              __global const uint* table, int columns, int i, int j,
                                                              float dx, float dy, float weight, float* r, float* g,
                                                              float* b) {
  size_t entry = 2 * ((size_t)(i + 1) + (size_t)columns * (size_t)(j + 1));
  uint place = table[entry], how = table[entry + 1];
  float sx = (how & 0x100U) ? -dx : dx, sy = (how & 0x200U) ? -dy : dy;
  float tx = (how & 0x400U) ? sy : sx, ty = (how & 0x400U) ? sx : sy;
  /* The table keeps every texel a block reaches inside its tile; the clamps only guard memory. */
  int x = clamp((int)(place & 0xffffU) + (int)floor(tx), 0, side - 1);
  int y = clamp((int)(place >> 16) + (int)floor(ty), 0, side - 1);
  int z = min((int)(how & 0xffU), slices - 1);
  __global const float* texel = bank + 4 * vlbr_index((int4)(side, side, slices, 0), x, y, z);
  *r += weight * texel[0];
  *g += weight * texel[1];
  *b += weight * texel[2];
}

/* The bank's grain at frame texel (x, y) for this frame's table, mixed to the colour correlation. */
__attribute__((always_inline)) static inline void grain_composed(VLBR_TEXTURE_RO bank, __global const uint* table,
                                                                 int columns, int block, float color, int x, int y,
                                                                 float* gr, float* gg, float* gb) {
  __global const int* bank_size = (__global const int*)bank;
  float bs = (float)block;
  float u = ((float)x + 0.5f) / bs - 0.5f, v = ((float)y + 0.5f) / bs - 0.5f;
  float fi = floor(u), fj = floor(v);
  int i = (int)fi, j = (int)fj;
  float tu = u - fi, tv = v - fj;
  /* The texel's place relative to the centre of block (i, j), in texels. */
  float dx = tu * bs, dy = tv * bs;
  float nu = rsqrt(tu * tu + (1.0f - tu) * (1.0f - tu)), nv = rsqrt(tv * tv + (1.0f - tv) * (1.0f - tv));
  float u0 = (1.0f - tu) * nu, u1 = tu * nu, v0 = (1.0f - tv) * nv, v1 = tv * nv;
  __global const float* tiles = (__global const float*)bank;
  int side = bank_size[0], slices = bank_size[2];
  float nr = 0.0f, ng = 0.0f, nb = 0.0f;
  grain_block(tiles, side, slices, table, columns, i, j, dx, dy, u0 * v0, &nr, &ng, &nb);
  grain_block(tiles, side, slices, table, columns, i + 1, j, dx - bs, dy, u1 * v0, &nr, &ng, &nb);
  grain_block(tiles, side, slices, table, columns, i, j + 1, dx, dy - bs, u0 * v1, &nr, &ng, &nb);
  grain_block(tiles, side, slices, table, columns, i + 1, j + 1, dx - bs, dy - bs, u1 * v1, &nr, &ng, &nb);

  float own, shared;
  grain_mix_weights(color, &own, &shared);
  float sum = shared * (nr + ng + nb);
  *gr = own * nr + sum;
  *gg = own * ng + sum;
  *gb = own * nb + sum;
}

/* Stores (r, g, b, a) at float offset `index` of the destination, only for threads inside the
 * frame: a masked store rather than an early return, so the device vectorises the kernel. */
static inline void grain_store_inside(VLBR_TEXTURE t, size_t index, bool inside, float r, float g, float b, float a) {
  if (inside) {
    __global float* out = (__global float*)t + index;
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
  }
}

/* Scalar loads and stores throughout, and threads past the frame's edge compute its last texel
 * without storing it: so the device vectorises the kernel. In place, each texel reads only
 * itself. */
GRAIN_GROUP __kernel void kernel_film_grain_compose(VLBR_TEXTURE_RO frame, VLBR_TEXTURE destination, VLBR_TEXTURE_RO bank,
                                        __global const uint* table, int columns, int block, float color,
                                        float amount, float shadows, float midtones, float highlights) {
  __global const int* size = (__global const int*)destination;
  int w = size[0], h = size[1], depth = size[2];
  int gx = (int)get_global_id(0), gy = (int)get_global_id(1), gz = (int)get_global_id(2);
  int x = min(gx, w - 1), y = min(gy, h - 1), z = min(gz, depth - 1);
  size_t index = 4 * vlbr_index((int4)(w, h, depth, 0), x, y, z);
  __global const float* in = (__global const float*)frame + index;
  float r = in[0], g = in[1], b = in[2], a = in[3];
  float gr, gg, gb;
  grain_composed(bank, table, columns, block, color, x, y, &gr, &gg, &gb);
  grain_apply(&r, &g, &b, gr, gg, gb, amount, shadows, midtones, highlights);
  grain_store_inside(destination, index, gx < w && gy < h && gz < depth, r, g, b, a);
}

/* The compose with the film's softening at a sub-texel radius folded in: the frame's red, green
 * and blue pass through the separable 3-tap stencil (side, centre, side) per axis, edges clamped,
 * before the grain goes on; alpha is not softened. One pass instead of the softening's two and the
 * compose's one. It reads neighbours, so `frame` is never the destination. */
GRAIN_GROUP __kernel void kernel_film_grain_compose_softened(VLBR_TEXTURE_RO frame, VLBR_TEXTURE destination,
                                                 VLBR_TEXTURE_RO bank, __global const uint* table, int columns,
                                                 int block, float color, float amount, float shadows,
                                                 float midtones, float highlights, float side, float centre) {
  __global const int* size = (__global const int*)destination;
  int w = size[0], h = size[1], depth = size[2];
  int gx = (int)get_global_id(0), gy = (int)get_global_id(1), gz = (int)get_global_id(2);
  int x = min(gx, w - 1), y = min(gy, h - 1), z = min(gz, depth - 1);
  int4 extent = (int4)(w, h, depth, 0);
  __global const float* texels = (__global const float*)frame;
  int left = max(x - 1, 0), right = min(x + 1, w - 1);
  float r = 0.0f, g = 0.0f, b = 0.0f;
#pragma unroll
  for (int k = -1; k <= 1; ++k) {
    __global const float* line = texels + 4 * vlbr_index(extent, 0, clamp(y + k, 0, h - 1), z);
    float wk = k == 0 ? centre : side;
    r += wk * (side * line[4 * left] + centre * line[4 * x] + side * line[4 * right]);
    g += wk * (side * line[4 * left + 1] + centre * line[4 * x + 1] + side * line[4 * right + 1]);
    b += wk * (side * line[4 * left + 2] + centre * line[4 * x + 2] + side * line[4 * right + 2]);
  }
  size_t index = 4 * vlbr_index(extent, x, y, z);
  float a = texels[index + 3];
  float gr, gg, gb;
  grain_composed(bank, table, columns, block, color, x, y, &gr, &gg, &gb);
  grain_apply(&r, &g, &b, gr, gg, gb, amount, shadows, midtones, highlights);
  grain_store_inside(destination, index, gx < w && gy < h && gz < depth, r, g, b, a);
}
