#include "engine/grain/cl/grain_model.h"
#include "engine/grain/grain_bank_abi.h"
#include "gpu/cl/sampling.h"

/* The grain bank's tiles: the film's grain (the generator's model, its grains at canvas scale)
 * made directly at a frame's scale. Frame texel (x, y) of a tile holds the sum over the grains
 * of weight x K(offset of the grain from the centre of the texel's window), K being the grain's
 * bump averaged over a frame texel's window of fx x fy canvas texels (tabulated on the host,
 * `columns` x `nodes` over [0, reach_x] x [0, reach_y], even in both axes and 0 from its last row
 * and column on; read at the nearest column, finely spaced, and linearly between rows). That is
 * what the canvas-scale field averaged over the window gives, without making the field at every
 * canvas texel.
 *
 * Each work-item makes a patch of VLBR_BANK_PATCH x VLBR_BANK_PATCH texels and scatters: it
 * visits every grain that can reach the patch once (its place and weights drawn once) and adds
 * its bump to the few texels it reaches, in private accumulators. Gathering instead (every texel
 * visiting every grain that might reach it) drew each grain's hashes again for each of the dozen
 * texels it reaches, half of them for nothing: the patches make the same tiles (up to the order
 * of the sums) about five times faster on the CPU device. */

#if GRAIN_POINTS != 3
#error "the bank takes a cell's three grains side by side"
#endif

/* ceil(x) clamped to [0, last], through a conversion: PoCL's ceil() branches. */
static inline int4 grain_ceil_within(float4 x, int last) {
  float4 within = clamp(x, 0.0f, (float)last);
  int4 whole = convert_int4(within);
  return whole - (convert_float4(whole) < within);
}

/* What a field's grains share when they are added to a patch: the averaged bump's table (per
 * row of cells and column, its two nodes), its `nodes` rows and `table_columns` columns, the
 * table's scale and the window of texels one grain may reach, `columns` x `rows` (whole runs of
 * four along a row). */
typedef struct {
  __global const float2* table;
  int nodes, table_columns, columns, rows;
  float last_x, last, to_x, to_y, first, fx, fy;
} GrainWindow;

/* Adds a grain at (gx, gy) canvas texels from the patch's centre, of weights (wr, wg, wb), to the
 * window of texels from (a0, b0). The same count of texels for every grain, so that the loops'
 * branches are foreseen, and four lookups share each operation; texels past its reach take the
 * table's last node, 0. Each column's place in the table serves every row. */
__attribute__((always_inline)) static inline void grain_add(float* red, float* green, float* blue,
                                                            const GrainWindow* k, float gx, float gy, int a0, int b0,
                                                            float wr, float wg, float wb) {
  float4 lanes = (float4)(0.0f, 1.0f, 2.0f, 3.0f);
  int4 node[VLBR_BANK_PATCH / 4];
  int runs = k->columns / 4;
  for (int q = 0; q < runs; ++q) {
    /* The nearest column; past the reach, the last, 0. */
    float4 u = fmin(fabs(gx - ((float)(a0 + 4 * q) + k->first + lanes) * k->fx) * k->to_x, k->last_x);
    node[q] = convert_int4(u + 0.5f);
  }
  for (int b = b0; b < b0 + k->rows; ++b) {
    float v = fmin(fabs(gy - ((float)b + k->first) * k->fy) * k->to_y, k->last);
    int e = min((int)v, k->nodes - 2);
    float tv = v - (float)e;
    __global const float2* row = k->table + e * k->table_columns;
    int at = b * VLBR_BANK_PATCH + a0;
    for (int q = 0; q < runs; ++q, at += 4) {
      float2 k0 = row[node[q].s0], k1 = row[node[q].s1], k2 = row[node[q].s2], k3 = row[node[q].s3];
      float4 w = mix((float4)(k0.x, k1.x, k2.x, k3.x), (float4)(k0.y, k1.y, k2.y, k3.y), tv);
      vstore4(vload4(0, red + at) + w * wr, 0, red + at);
      vstore4(vload4(0, green + at) + w * wg, 0, green + at);
      vstore4(vload4(0, blue + at) + w * wb, 0, blue + at);
    }
  }
}

/* Adds one field's grains, each times `gain`, to a patch's accumulators (one plane per channel,
 * rows of VLBR_BANK_PATCH). Texel (a, b) of the patch has its centre (a + 0.5 - VLBR_BANK_PATCH /
 * 2) fx, (b + 0.5 - VLBR_BANK_PATCH / 2) fy canvas texels from (px, py), the patch's centre; (c,
 * sn) turns the pattern into the canvas as the generator does. The grains are the generator's
 * (cells of `radius` canvas texels in the pattern's axes, places and weights from the same
 * hashes). Offsets are taken from the patch's centre, so they stay small numbers and keep the
 * float's precision far into the tile. */
__attribute__((always_inline)) static inline void grain_field_scattered(float* red, float* green, float* blue,
                                                                        float px, float py, float fx, float fy,
                                                                        float c, float sn, float radius, uint seed,
                                                                        float gain, __global const float2* table,
                                                                        int nodes, int table_columns, float reach_x,
                                                                        float reach_y) {
  float inv = 1.0f / radius;
  /* The patch's centre in the pattern's cells, split into a whole cell and a fraction. */
  float qx = (c * px - sn * py) * inv, qy = (sn * px + c * py) * inv;
  float cx = floor(qx), cy = floor(qy);
  float ox = qx - cx, oy = qy - cy;
  /* The cells whose grains can reach the patch: its texel centres' rectangle widened by the
   * bump's reach less its radius (K's support is that box grown by a circle of the radius),
   * turned into the pattern's axes, plus the radius (one cell). */
  float spread = 0.5f * (float)(VLBR_BANK_PATCH - 1);
  float hx = spread * fx + reach_x - radius, hy = spread * fy + reach_y - radius;
  float ex = (fabs(c) * hx + fabs(sn) * hy) * inv + 1.0f, ey = (fabs(sn) * hx + fabs(c) * hy) * inv + 1.0f;
  int i0 = (int)floor(ox - ex), i1 = (int)floor(ox + ex);
  int j0 = (int)floor(oy - ey), j1 = (int)floor(oy + ey);
  int ci = (int)cx, cj = (int)cy;

  float last = (float)(nodes - 1), last_x = (float)(table_columns - 1);
  float to_x = last_x / reach_x, to_y = last / reach_y;
  float first = 0.5f - 0.5f * (float)VLBR_BANK_PATCH;
  float scale = gain * GRAIN_NORM;
  /* A grain reaches the texels whose centres lie within (reach_x, reach_y) of it, a span of
   * span_x x span_y texels: at most `columns` x `rows` of them. */
  float per_x = 1.0f / fx, per_y = 1.0f / fy;
  float span_x = 2.0f * reach_x * per_x, span_y = 2.0f * reach_y * per_y;
  GrainWindow window = {table, nodes, table_columns, 4 * min(((int)span_x + 4) / 4, VLBR_BANK_PATCH / 4),
                        min((int)span_y + 1, VLBR_BANK_PATCH), last_x, last, to_x, to_y, first, fx, fy};
  /* A grain reaches the patch only from within (ax, ay) of its centre along the canvas's axes;
   * its cell's centre then lies within that widened by half the cell's diagonal. Along a row of
   * cells both bounds are linear in the cell's index: the row's cells are the interval where both
   * hold (an axis along the row's own holds for all or none, kept apart from 0 so that the
   * division stays finite), rounded outwards. This leaves out the corners of the cells' bounding
   * box, about half of it at the pattern's default turn. */
  float ax = (spread * fx + reach_x) * inv + 0.7072f, ay = (spread * fy + reach_y) * inv + 0.7072f;
  float cs = fabs(c) < 1e-6f ? 1e-6f : c, ss = fabs(sn) < 1e-6f ? 1e-6f : sn;
  float wx = ax / fabs(cs), wy = ay / fabs(ss);
  for (int j = j0; j <= j1; ++j) {
    float qy = (float)j + 0.5f - oy;
    float from_x = -ss * qy / cs, from_y = cs * qy / ss;
    float lo = fmax(from_x - wx, from_y - wy) + ox - 0.5f, hi = fmin(from_x + wx, from_y + wy) + ox - 0.5f;
    int row0 = max(i0, (int)floor(fmax(lo, (float)i0))), row1 = min(i1, (int)ceil(fmin(hi, (float)i1)));
    for (int i = row0; i <= row1; ++i) {
      /* The cell's grains side by side (the fourth lane idle): place, offset from the patch's
       * centre in the pattern's axes, then the canvas's, and the first texels whose windows
       * each may reach along each axis. */
      uint4 places = grain_places_hash(grain_cell_hash(ci + i, cj + j, seed));
      float4 dx = ((float)i + grain_fraction4(places) - ox) * radius;
      float4 dy = ((float)j + grain_fraction4(places >> 16) - oy) * radius;
      float4 gx = c * dx + sn * dy, gy = c * dy - sn * dx;
      float4 left = (gx - reach_x) * per_x - first, top = (gy - reach_y) * per_y - first;
      int4 misses = (left >= (float)VLBR_BANK_PATCH) | (top >= (float)VLBR_BANK_PATCH) |
                    (left + span_x <= 0.0f) | (top + span_y <= 0.0f);
      if (all(misses.s012)) continue;
      uint4 weights = grain_weights_hash4(places);
      float4 wr = scale * grain_weight4(weights), wg = scale * grain_weight4(weights >> 10);
      float4 wb = scale * grain_weight4(weights >> 20);
      int4 a0 = grain_ceil_within(left, VLBR_BANK_PATCH - window.columns);
      int4 b0 = grain_ceil_within(top, VLBR_BANK_PATCH - window.rows);
      if (!misses.s0) grain_add(red, green, blue, &window, gx.s0, gy.s0, a0.s0, b0.s0, wr.s0, wg.s0, wb.s0);
      if (!misses.s1) grain_add(red, green, blue, &window, gx.s1, gy.s1, a0.s1, b0.s1, wr.s1, wg.s1, wb.s1);
      if (!misses.s2) grain_add(red, green, blue, &window, gx.s2, gy.s2, a0.s2, b0.s2, wr.s2, wg.s2, wb.s2);
    }
  }
}

/* Tile `slice` of a grain bank, one patch per work-item (patches in rows of ceil(side /
 * VLBR_BANK_PATCH)): texel (x, y) is the film's three unmixed fields (fine grains and clumps, as
 * the generator mixes them) averaged over the window of fx x fy canvas texels centred at ((x +
 * 0.5) fx, (y + 0.5) fy), as the resampler averages the grain texture onto a frame texel.
 * `tables` holds the fine field's averaged bump, then the clumps' (per row of cells and column of
 * `table_columns`, its two nodes). Each patch also leaves the sums and sums of squares of its texels per channel in
 * `sums` (VLBR_BANK_PATCH_SUMS floats per patch, tile after tile), from which the host takes each
 * tile's mean and deviation. Groups of one work-item: patches share nothing, and a wider group
 * would hold every work-item's accumulators at once. */
__attribute__((work_group_size_hint(1, 1, 1))) __kernel void kernel_film_grain_bank_patches(
    VLBR_TEXTURE bank, __global float* sums, int slice, float fx, float fy, float c, float sn, uint seed,
    __global const float2* tables, int nodes, float fine_radius, float fine_reach_x, float fine_reach_y,
    float clump_radius, float clump_reach_x, float clump_reach_y, int table_columns) {
  int4 d = vlbr_size(bank);
  int across = (d.x + VLBR_BANK_PATCH - 1) / VLBR_BANK_PATCH;
  int down = (d.y + VLBR_BANK_PATCH - 1) / VLBR_BANK_PATCH;
  int patch = (int)get_global_id(0);
  if (patch >= across * down) return;
  int x0 = (patch % across) * VLBR_BANK_PATCH, y0 = (patch / across) * VLBR_BANK_PATCH;
  float px = ((float)x0 + 0.5f * (float)VLBR_BANK_PATCH) * fx;
  float py = ((float)y0 + 0.5f * (float)VLBR_BANK_PATCH) * fy;

  float red[VLBR_BANK_PATCH * VLBR_BANK_PATCH], green[VLBR_BANK_PATCH * VLBR_BANK_PATCH],
      blue[VLBR_BANK_PATCH * VLBR_BANK_PATCH];
  for (int i = 0; i < VLBR_BANK_PATCH * VLBR_BANK_PATCH; ++i) {
    red[i] = 0.0f;
    green[i] = 0.0f;
    blue[i] = 0.0f;
  }
  grain_field_scattered(red, green, blue, px, py, fx, fy, c, sn, fine_radius, grain_fine_seed(seed),
                        sqrt(1.0f - GRAIN_CLUMP_SHARE), tables, nodes, table_columns, fine_reach_x, fine_reach_y);
  grain_field_scattered(red, green, blue, px, py, fx, fy, c, sn, clump_radius, grain_clump_seed(seed),
                        sqrt(GRAIN_CLUMP_SHARE), tables + (nodes - 1) * table_columns, nodes, table_columns,
                        clump_reach_x, clump_reach_y);

  float4 sum = (float4)(0.0f), squares = (float4)(0.0f);
  int w = min(VLBR_BANK_PATCH, d.x - x0), h = min(VLBR_BANK_PATCH, d.y - y0);
  for (int b = 0; b < h; ++b) {
    __global float4* out = bank + vlbr_index(d, x0, y0 + b, slice);
    for (int a = 0; a < w; ++a) {
      int at = b * VLBR_BANK_PATCH + a;
      float4 texel = (float4)(red[at], green[at], blue[at], 0.0f);
      out[a] = texel;
      sum += texel;
      squares += texel * texel;
    }
  }
  __global float* s = sums + VLBR_BANK_PATCH_SUMS * ((size_t)slice * (size_t)(across * down) + (size_t)patch);
  s[0] = sum.x;
  s[1] = sum.y;
  s[2] = sum.z;
  s[3] = squares.x;
  s[4] = squares.y;
  s[5] = squares.z;
}

/* Brings every tile of a bank to zero mean and the bank's deviation: texel channel v of tile t
 * becomes (v - mean) x gain, from the tile's VLBR_BANK_TILE_AFFINE floats of `affine`. One float
 * per work-item over the bank's `count` floats (tile after tile) and no early return, the form
 * the CPU device vectorises; threads past the end (the grid is rounded up to whole groups) store
 * nothing. */
__attribute__((work_group_size_hint(64, 1, 1))) __kernel void kernel_film_grain_bank_normalise(
    VLBR_TEXTURE bank, __global const float* affine, int count) {
  int4 d = vlbr_size(bank);
  int id = (int)get_global_id(0);
  int i = min(id, count - 1);
  __global float* texels = (__global float*)(bank + 1);
  __global const float* tile = affine + VLBR_BANK_TILE_AFFINE * ((i >> 2) / (d.x * d.y));
  float v = (texels[i] - tile[i & 3]) * tile[4 + (i & 3)];
  if (id < count) texels[i] = v;
}
