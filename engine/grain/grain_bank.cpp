#include "engine/grain/grain_bank.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <future>
#include <limits>
#include <random>
#include <stdexcept>

#include "core/error.h"
#include "engine/grain/grain_bank_abi.h"
#include "gpu/command_encoder.h"
#include "gpu/function.h"
#include "gpu/memory.h"
#include "gpu/opencl/context.h"

namespace velumbra::grain {
namespace {

// The tiles are the film's, not the frame's: fixed seeds make the same grain in every process.
uint32_t tile_seed(size_t tile) { return 0x9e3779b9U * static_cast<uint32_t>(tile + 1) ^ 0x5bd1e995U; }

// The generator's model as film_grain.cl clamps it: bump radius in canvas texels at grain size 1,
// the grain size and the clump size.
constexpr float kGrainRadius = 2.0f;
float grain_size(float scale) { return std::isfinite(scale) ? std::clamp(scale, 0.5f, 1.4f) : 1.0f; }
float clump_size(float cluster_size) { return std::isfinite(cluster_size) ? std::clamp(cluster_size, 0.4f, 8.0f) : 1.0f; }

// Nodes per axis of an averaged bump's table.
constexpr int kTableNodes = 33;
// Nodes of an averaged bump's table along u, where the bank kernel reads the nearest one: at a
// 128th of the bump's reach, finer than a frame texel's share of it by far.
constexpr int kTableColumns = 129;

// Where the canvas texels that a frame texel averages sit, seen from its window's centre, along
// one axis: the offsets (t + 0.5 - centre) of the texels a window of max(footprint, 1) reaches,
// each with its share of the window (its overlap, as grain_area weighs it), pooled over a run of
// frame texels, whose phases against the canvas differ (at a footprint of 1 they all sit on a
// texel; at 2.87 they run through every phase), in bins of `bin` texels and mirrored, so that
// the kernel is even. share[half + b] is the share of the offset b * bin.
struct WindowOffsets {
  double bin;
  int half;
  std::vector<double> share;
};

WindowOffsets window_offsets(float footprint) {
  const double window = std::max(footprint, 1.0f);
  WindowOffsets o{std::max(1.0 / 16, window / 64), 0, {}};
  o.half = static_cast<int>(std::ceil(0.5 * (window + 1) / o.bin)) + 1;
  o.share.assign(2 * static_cast<size_t>(o.half) + 1, 0.0);
  constexpr int kRun = 256;
  for (int x = 0; x < kRun; ++x) {
    const double centre = (x + 0.5) * footprint, lo = centre - 0.5 * window, hi = centre + 0.5 * window;
    for (double t = std::floor(lo); t < hi; ++t) {
      const double share = (std::min(hi, t + 1) - std::max(lo, t)) / window / (2 * kRun);
      const long b = std::lround((t + 0.5 - centre) / o.bin);
      o.share[o.half + b] += share;
      o.share[o.half - b] += share;
    }
  }
  return o;
}

// One field's grain bump, (1 - d^2 / radius^2)^2 within its radius, averaged as a frame texel
// averages the canvas sampled at its texel centres: K(u, v) = sum of share_x(o) share_y(o')
// bump(u - o, v - o') for a grain (u, v) canvas texels from the window's centre. K is even and
// vanishes from radius + the farthest offset on, so it is kept on kTableColumns x kTableNodes nodes
// over [0, reach_x] x [0, reach_y], rows along v.
struct AveragedBump {
  float radius, reach_x, reach_y;
  std::vector<float> nodes;

  // The radius and reach, as the bank kernel takes them from argument `first` on.
  void bind(CommandEncoder& encoder, int first) const {
    encoder.set(radius, first);
    encoder.set(reach_x, first + 1);
    encoder.set(reach_y, first + 2);
  }
};

AveragedBump averaged_bump(float radius, const WindowOffsets& x_offsets, const WindowOffsets& y_offsets) {
  const double farthest_x = x_offsets.half * x_offsets.bin, farthest_y = y_offsets.half * y_offsets.bin;
  AveragedBump k{radius, static_cast<float>(radius + farthest_x), static_cast<float>(radius + farthest_y), {}};
  const double r2 = double(radius) * radius;
  const auto bump = [r2](double x, double y) {
    const double d = (x * x + y * y) / r2;
    return d < 1.0 ? (1.0 - d) * (1.0 - d) : 0.0;
  };
  // Along y first, at each row of nodes, for |x| on a grid of the x bins; then along x.
  const double step = x_offsets.bin;
  const size_t columns = static_cast<size_t>(std::ceil((k.reach_x + farthest_x) / step)) + 2;
  std::vector<double> rows(kTableNodes * columns, 0.0);
  for (int n = 0; n < kTableNodes; ++n) {
    const double v = n * double(k.reach_y) / (kTableNodes - 1);
    for (size_t l = 0; l < y_offsets.share.size(); ++l) {
      if (y_offsets.share[l] == 0.0) continue;
      const double y = v - (static_cast<double>(l) - y_offsets.half) * y_offsets.bin;
      for (size_t i = 0; i < columns; ++i) rows[n * columns + i] += y_offsets.share[l] * bump(i * step, y);
    }
  }
  k.nodes.resize(size_t{kTableNodes} * kTableColumns);
  for (int n = 0; n < kTableNodes; ++n) {
    const double* row = rows.data() + n * columns;
    for (int m = 0; m < kTableColumns; ++m) {
      const double u = m * double(k.reach_x) / (kTableColumns - 1);
      double sum = 0.0;
      for (size_t b = 0; b < x_offsets.share.size(); ++b) {
        if (x_offsets.share[b] == 0.0) continue;
        const double at = std::abs(u - (static_cast<double>(b) - x_offsets.half) * step) / step;
        const size_t i = static_cast<size_t>(at);
        const double t = at - static_cast<double>(i);
        sum += x_offsets.share[b] * (row[i] + t * (row[i + 1] - row[i]));
      }
      k.nodes[size_t(n) * kTableColumns + m] = static_cast<float>(sum);
    }
  }
  return k;
}

// An averaged bump's table as the bank kernel reads it: per row of cells n (rows along v) and
// column m, the nodes (n, m) and (n + 1, m), so that one read serves a lookup, nearest along u and
// linear along v.
std::vector<float> row_pair_table(const AveragedBump& bump) {
  constexpr size_t cells = kTableNodes - 1;
  std::vector<float> pairs;
  pairs.reserve(cells * kTableColumns * 2);
  const auto node = [&](size_t n, size_t m) { return bump.nodes[n * kTableColumns + m]; };
  for (size_t n = 0; n < cells; ++n) {
    for (size_t m = 0; m < kTableColumns; ++m) pairs.insert(pairs.end(), {node(n, m), node(n + 1, m)});
  }
  return pairs;
}

// Each tile's mean per channel taken off and its deviation brought to the bank's pooled one,
// from the patches' sums (VLBR_BANK_PATCH_SUMS floats per patch, tile after tile): per tile
// VLBR_BANK_TILE_AFFINE floats, the means then the gains, as the normalising kernel takes them.
std::vector<float> normalisation(const std::vector<float>& sums, size_t patches, size_t tile_texels, size_t tiles) {
  std::vector<double> means(tiles * 3), variances(tiles * 3);
  double pooled = 0;
  for (size_t t = 0; t < tiles; ++t) {
    for (size_t c = 0; c < 3; ++c) {
      double sum = 0, squares = 0;
      for (size_t p = 0; p < patches; ++p) {
        const float* patch = sums.data() + (t * patches + p) * VLBR_BANK_PATCH_SUMS;
        sum += patch[c];
        squares += patch[3 + c];
      }
      const double mean = sum / static_cast<double>(tile_texels);
      means[t * 3 + c] = mean;
      variances[t * 3 + c] = std::max(squares / static_cast<double>(tile_texels) - mean * mean, 0.0);
      pooled += variances[t * 3 + c];
    }
  }
  const double deviation = std::sqrt(pooled / static_cast<double>(tiles * 3));
  std::vector<float> affine(tiles * VLBR_BANK_TILE_AFFINE, 0.0f);
  for (size_t t = 0; t < tiles; ++t) {
    float* tile = affine.data() + t * VLBR_BANK_TILE_AFFINE;
    for (size_t c = 0; c < 3; ++c) {
      const double own = std::sqrt(variances[t * 3 + c]);
      tile[c] = static_cast<float>(means[t * 3 + c]);
      tile[4 + c] = static_cast<float>(own > 0 ? deviation / own : 0.0);
    }
    tile[7] = 1.0f;
  }
  return affine;
}

}  // namespace

bool BankShape::operator==(const BankShape& other) const {
  const auto bits = [](float v) { return std::bit_cast<uint32_t>(v); };
  return tile == other.tile && tiles == other.tiles && bits(footprint_x) == bits(other.footprint_x) &&
         bits(footprint_y) == bits(other.footprint_y) && bits(cluster_size) == bits(other.cluster_size) &&
         bits(scale) == bits(other.scale) && bits(rotation) == bits(other.rotation);
}

bool BankShape::is_square() const {
  return std::abs(footprint_x - footprint_y) <= 1e-3f * std::max(footprint_x, footprint_y);
}

std::shared_ptr<TextureHolder> make_bank(CommandQueue command_queue, const BankShape& shape,
                                         const std::string& library_path) {
  const size_t side = shape.tile;
  TextureDesc desc = TextureDesc::rgba32float(side, side, shape.tiles);
  desc.label = "grain bank";
  auto bank = desc.make(command_queue);

  // The fine grains and the clumps, each bump averaged as the resampler averages the canvas.
  const WindowOffsets x_offsets = window_offsets(shape.footprint_x), y_offsets = window_offsets(shape.footprint_y);
  const float fine_radius = kGrainRadius * grain_size(shape.scale);
  // The two tables side by side: each takes a millisecond or two, before any grain is made.
  auto clumps_table = std::async(std::launch::async, averaged_bump, fine_radius * clump_size(shape.cluster_size),
                                 std::cref(x_offsets), std::cref(y_offsets));
  const AveragedBump fine = averaged_bump(fine_radius, x_offsets, y_offsets);
  const AveragedBump clumps = clumps_table.get();
  std::vector<float> pairs = row_pair_table(fine);
  const std::vector<float> clump_pairs = row_pair_table(clumps);
  pairs.insert(pairs.end(), clump_pairs.begin(), clump_pairs.end());
  const auto tables = MemoryHolder::Make(command_queue, pairs.data(), pairs.size() * sizeof(float));
  const double angle = std::isfinite(shape.rotation) ? shape.rotation : 0.0;

  // One work-item per patch of the tile; each leaves its texels' sums for the normalisation.
  const size_t across = (side + VLBR_BANK_PATCH - 1) / VLBR_BANK_PATCH, patches = across * across;
  const auto sums = MemoryHolder::Make(command_queue, shape.tiles * patches * VLBR_BANK_PATCH_SUMS * sizeof(float));
  Function fill(command_queue, "kernel_film_grain_bank_patches", true, library_path);
  for (size_t t = 0; t < shape.tiles; ++t) {
    fill.execute([&](CommandEncoder& encoder) {
      encoder.set(bank, 0);
      encoder.set(sums, 1);
      encoder.set(static_cast<int>(t), 2);
      encoder.set(shape.footprint_x, 3);
      encoder.set(shape.footprint_y, 4);
      encoder.set(static_cast<float>(std::cos(angle)), 5);
      encoder.set(static_cast<float>(std::sin(angle)), 6);
      encoder.set(tile_seed(t), 7);
      encoder.set(tables, 8);
      encoder.set(kTableNodes, 9);
      fine.bind(encoder, 10);
      clumps.bind(encoder, 13);
      encoder.set(kTableColumns, 16);
      return CommandEncoder::Size{patches, 1, 1};
    });
  }

  std::vector<float> patch_sums(shape.tiles * patches * VLBR_BANK_PATCH_SUMS);
  if (const Error error = sums->get_contents(patch_sums.data(), patch_sums.size() * sizeof(float))) {
    throw std::runtime_error(error_string("grain bank of %zu tiles of %zu texels: its sums could not be read: %s",
                                          shape.tiles, side, error.message().c_str()));
  }
  const std::vector<float> affine = normalisation(patch_sums, patches, side * side, shape.tiles);
  const auto affine_buffer = MemoryHolder::Make(command_queue, affine.data(), affine.size() * sizeof(float));
  // The normalising kernel counts the bank's floats in an int.
  const size_t floats = side * side * shape.tiles * 4;
  if (floats > static_cast<size_t>(std::numeric_limits<int>::max())) {
    throw std::invalid_argument(error_string("grain bank of %zu tiles of %zu texels is too large to normalise",
                                             shape.tiles, side));
  }
  const int count = static_cast<int>(floats);
  Function(command_queue, "kernel_film_grain_bank_normalise", true, library_path).execute([&](CommandEncoder& encoder) {
    encoder.set(bank, 0);
    encoder.set(affine_buffer, 1);
    encoder.set(count, 2);
    return CommandEncoder::Size{static_cast<size_t>(count), 1, 1};
  });
  return bank;
}

std::vector<uint32_t> block_table(uint64_t seed, size_t columns, size_t rows, size_t block, const BankShape& shape) {
  std::mt19937_64 engine(seed);
  // A block reaches one block to either side of its centre.
  std::uniform_int_distribution<uint32_t> offset(static_cast<uint32_t>(block),
                                                 static_cast<uint32_t>(shape.tile - block));
  std::uniform_int_distribution<uint32_t> tile(0, static_cast<uint32_t>(shape.tiles - 1));
  std::uniform_int_distribution<uint32_t> orientation(0, shape.is_square() ? 7 : 3);
  std::vector<uint32_t> table(columns * rows * 2);
  for (size_t i = 0; i < columns * rows; ++i) {
    const uint32_t x = offset(engine), y = offset(engine);
    table[2 * i] = x | y << 16;
    table[2 * i + 1] = tile(engine) | orientation(engine) << 8;
  }
  return table;
}

BankCache::BankCache(size_t max_count) : max_count_(max_count) {}

BankCache& BankCache::process() {
  // Four banks of one 1024 x 1024 tile: 64 MB, room for a few frame sizes or grain settings.
  static BankCache cache(4);
  return cache;
}

std::shared_ptr<TextureHolder> BankCache::get(CommandQueue command_queue, const BankShape& shape,
                                              const std::string& library_path) {
  const void* context = opencl::Context(command_queue).get_context();
  std::lock_guard lock(mutex_);
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.context == context && e.shape == shape; });
  if (it != entries_.end()) {
    Entry entry = std::move(*it);
    entries_.erase(it);
    entries_.push_back(std::move(entry));
    return entries_.back().bank;
  }
  auto bank = make_bank(command_queue, shape, library_path);
  while (!entries_.empty() && entries_.size() >= max_count_) entries_.pop_front();
  entries_.push_back({context, shape, bank});
  return bank;
}

size_t BankCache::count() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void BankCache::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace velumbra::grain
