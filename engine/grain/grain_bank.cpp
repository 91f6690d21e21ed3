#include "engine/grain/grain_bank.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

#include "core/error.h"
#include "gpu/function.h"
#include "gpu/opencl/context.h"

namespace velumbra::grain {
namespace {

// Canvas texels of one band of the canvas-scale field: the field is made a band at a time and
// averaged into the tile rows it covers, so a build never holds a whole tile at canvas scale.
constexpr size_t kBandTexels = size_t{1} << 22;

// The tiles are the film's, not the frame's: fixed seeds make the same grain in every process.
uint32_t tile_seed(size_t tile) { return 0x9e3779b9U * static_cast<uint32_t>(tile + 1) ^ 0x5bd1e995U; }

// The canvas texels a footprint centred at (i + 0.5) * f reaches, for i in [first, last], with a
// texel of margin either side.
struct Span {
  int first, count;
};
Span canvas_span(size_t first, size_t last, float footprint) {
  const float half = 0.5f * std::max(footprint, 1.0f);
  const int lo = static_cast<int>(std::floor((static_cast<float>(first) + 0.5f) * footprint - half)) - 1;
  const int hi = static_cast<int>(std::ceil((static_cast<float>(last) + 0.5f) * footprint + half)) + 1;
  return {lo, hi - lo + 1};
}

// Removes each tile's mean per channel and brings its deviation to the bank's pooled one.
void normalise(std::vector<float>& texels, size_t tile_texels, size_t tiles) {
  std::vector<double> means(tiles * 3), variances(tiles * 3);
  double pooled = 0;
  for (size_t t = 0; t < tiles; ++t) {
    const float* tile = texels.data() + t * tile_texels * 4;
    for (size_t c = 0; c < 3; ++c) {
      double sum = 0, squares = 0;
      for (size_t i = 0; i < tile_texels; ++i) {
        const double v = tile[i * 4 + c];
        sum += v;
        squares += v * v;
      }
      const double mean = sum / static_cast<double>(tile_texels);
      means[t * 3 + c] = mean;
      variances[t * 3 + c] = std::max(squares / static_cast<double>(tile_texels) - mean * mean, 0.0);
      pooled += variances[t * 3 + c];
    }
  }
  const double deviation = std::sqrt(pooled / static_cast<double>(tiles * 3));
  for (size_t t = 0; t < tiles; ++t) {
    float* tile = texels.data() + t * tile_texels * 4;
    for (size_t c = 0; c < 3; ++c) {
      const double own = std::sqrt(variances[t * 3 + c]);
      const double gain = own > 0 ? deviation / own : 0.0;
      for (size_t i = 0; i < tile_texels; ++i) {
        tile[i * 4 + c] = static_cast<float>((tile[i * 4 + c] - means[t * 3 + c]) * gain);
      }
    }
  }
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

  const Span columns = canvas_span(0, side - 1, shape.footprint_x);
  // Tile rows per band: the band's canvas rows stay within kBandTexels.
  const float rows_per_band = (static_cast<float>(kBandTexels / static_cast<size_t>(columns.count)) -
                               std::max(shape.footprint_y, 1.0f) - 3.0f) /
                              shape.footprint_y;
  const size_t step = std::clamp<size_t>(static_cast<size_t>(std::max(rows_per_band, 1.0f)), 1, side);
  const Span tallest = canvas_span(0, step - 1, shape.footprint_y);
  TextureDesc band_desc = TextureDesc::rgba32float(static_cast<size_t>(columns.count),
                                                   static_cast<size_t>(tallest.count) + 2);
  band_desc.label = "grain band";
  const auto band = band_desc.make(command_queue);

  Function field(command_queue, "kernel_film_grain_field", true, library_path);
  Function average(command_queue, "kernel_film_grain_tile", true, library_path);
  for (size_t t = 0; t < shape.tiles; ++t) {
    for (size_t row = 0; row < side; row += step) {
      const size_t rows = std::min(step, side - row);
      const Span span = canvas_span(row, row + rows - 1, shape.footprint_y);
      field.execute([&](CommandEncoder& encoder) {
        encoder.set(band, 0);
        encoder.set(columns.first, 1);
        encoder.set(span.first, 2);
        encoder.set(shape.cluster_size, 3);
        encoder.set(shape.scale, 4);
        encoder.set(shape.rotation, 5);
        encoder.set(tile_seed(t), 6);
        return CommandEncoder::Size{band_desc.width, std::min<size_t>(span.count, band_desc.height), 1};
      });
      average.execute([&](CommandEncoder& encoder) {
        encoder.set(band, 0);
        encoder.set(bank, 1);
        encoder.set(static_cast<int>(t), 2);
        encoder.set(static_cast<int>(row), 3);
        encoder.set(columns.first, 4);
        encoder.set(span.first, 5);
        encoder.set(shape.footprint_x, 6);
        encoder.set(shape.footprint_y, 7);
        return CommandEncoder::Size{side, rows, 1};
      });
    }
  }

  std::vector<float> texels;
  if (const Error error = bank->get_contents(texels)) {
    throw std::runtime_error(error_string("grain bank of %zu tiles of %zu texels could not be read: %s", shape.tiles,
                                          side, error.message().c_str()));
  }
  normalise(texels, side * side, shape.tiles);
  if (const Error error = bank->set_contents(texels.data(), texels.size() * sizeof(float))) {
    throw std::runtime_error(error_string("grain bank of %zu tiles of %zu texels could not be written: %s",
                                          shape.tiles, side, error.message().c_str()));
  }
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
  // Four banks of two 1024 x 1024 tiles: 128 MB, room for a few frame sizes or grain settings.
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
