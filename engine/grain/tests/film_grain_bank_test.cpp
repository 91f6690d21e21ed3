// The grain at frame sizes the bank serves: flat frames at HD, UHD and the default canvas, measured
// for what placing cached tiles could spoil (repeats, block seams, frame-to-frame likeness, the
// mean) and compared with the grain texture made afresh at the same footprint.

#include "engine/grain/grain_bank.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/blur/fast_blur.h"
#include "engine/grain/film_grain_kernel.h"
#include "engine/grain/grain_random.h"
#include "engine/grain/tests/grain_statistics.h"
#include "gpu/testing/dispatch_recorder.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

using testing::correlation;
using testing::deviation;
using testing::kernel_library;
using testing::make_texture;
using testing::mean;
using testing::Plane;
using testing::queue;
using testing::read;

State grain_state(float amount, float canvas_width = 5200, float canvas_height = 3100) {
  State state;
  state.grain.enabled = true;
  state.grain.amount.value = amount;
  state.grain.canvas_size = {canvas_width, canvas_height};
  return state;
}

// All texels of a flat frame of `value` through the grain pass; alpha 1.
std::vector<float> render(const State& state, int width, int height, float value = 0.5f) {
  std::vector<float> texels(size_t(width) * height * 4, value);
  for (size_t i = 3; i < texels.size(); i += 4) texels[i] = 1.0f;
  const auto frame = make_texture(width, height, 1, texels);
  FilmGrainKernel(queue(), state, nullptr, nullptr, true, kernel_library()).process(frame, frame);
  return read(frame);
}

// The relative grain out / value - 1 of channel c.
Plane relative(const std::vector<float>& out, int width, int height, float value = 0.5f, int c = 1) {
  Plane plane{width, height, {}};
  plane.v.reserve(size_t(width) * height);
  for (size_t i = 0; i < size_t(width) * height; ++i) plane.v.push_back(out[i * 4 + c] / value - 1.0);
  return plane;
}

Plane grain_plane(const State& state, int width, int height) {
  return relative(render(state, width, height), width, height);
}

// The normalised autocorrelation of the whole plane at every lag (circular, through the spectrum).
cv::Mat autocorrelation_map(const Plane& p) {
  cv::Mat image(p.height, p.width, CV_64F);
  const double m = mean(p.v);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) image.at<double>(y, x) = p.at(x, y) - m;
  cv::Mat transform, power, map;
  cv::dft(image, transform, cv::DFT_COMPLEX_OUTPUT);
  cv::mulSpectrums(transform, transform, power, 0, true);
  cv::dft(power, map, cv::DFT_INVERSE | cv::DFT_REAL_OUTPUT);
  return map / map.at<double>(0, 0);
}

// The largest |autocorrelation| at lags farther than 8 texels, up to 256 on either axis.
double farthest_likeness(const Plane& p) {
  const cv::Mat map = autocorrelation_map(p);
  double worst = 0;
  for (int dy = -256; dy <= 256; ++dy)
    for (int dx = -256; dx <= 256; ++dx) {
      if (dx * dx + dy * dy <= 64) continue;
      worst = std::max(worst, std::abs(map.at<double>((dy + p.height) % p.height, (dx + p.width) % p.width)));
    }
  return worst;
}

// The grain's variance by position inside a block of 64, in 8 bins along x and 8 along y, over
// the variance of the whole plane.
std::vector<double> variance_by_block_position(const Plane& p) {
  std::vector<double> sum(16, 0.0);
  std::vector<size_t> count(16, 0);
  const double m = mean(p.v);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const double d = (p.at(x, y) - m) * (p.at(x, y) - m);
      sum[(x % 64) / 8] += d;
      ++count[(x % 64) / 8];
      sum[8 + (y % 64) / 8] += d;
      ++count[8 + (y % 64) / 8];
    }
  const double all = deviation(p.v) * deviation(p.v);
  std::vector<double> relative;
  for (size_t i = 0; i < sum.size(); ++i) relative.push_back(sum[i] / double(count[i]) / all);
  return relative;
}

// The row spectrum (power along x, averaged over all rows) at the block rate and its first harmonic,
// each over the mean of the three bins either side.
double block_rate_line(const Plane& p) {
  cv::Mat image(p.height, p.width, CV_64F);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) image.at<double>(y, x) = p.at(x, y);
  cv::Mat transform;
  cv::dft(image, transform, cv::DFT_ROWS | cv::DFT_COMPLEX_OUTPUT);
  std::vector<double> power(p.width / 2, 0.0);
  for (int y = 0; y < p.height; ++y)
    for (int f = 0; f < p.width / 2; ++f) {
      const auto z = transform.at<cv::Vec2d>(y, f);
      power[f] += z[0] * z[0] + z[1] * z[1];
    }
  double worst = 0;
  for (int harmonic : {1, 2}) {
    const int f = harmonic * p.width / 64;
    double around = 0;
    for (int d : {-3, -2, -1, 1, 2, 3}) around += power[f + d] / 6;
    worst = std::max(worst, power[f] / around);
  }
  return worst;
}

TEST(GrainBank, BlockTableKeepsEveryBlockInsideItsTile) {
  grain::BankShape square{256, 3, 2.0f, 2.0f, 1.6f, 1.0f, 1.0f};
  grain::BankShape oblong = square;
  oblong.footprint_y = 2.5f;
  for (const auto& shape : {square, oblong}) {
    SCOPED_TRACE(shape.is_square() ? "square footprint" : "oblong footprint");
    const auto table = grain::block_table(42, 9, 7, 64, shape);
    ASSERT_EQ(table.size(), 9u * 7u * 2u);
    std::set<uint32_t> orientations, tiles;
    for (size_t i = 0; i < table.size(); i += 2) {
      const uint32_t x = table[i] & 0xffffU, y = table[i] >> 16;
      EXPECT_TRUE(x >= 64 && x <= 192 && y >= 64 && y <= 192) << x << ", " << y;
      tiles.insert(table[i + 1] & 0xffU);
      orientations.insert(table[i + 1] >> 8);
    }
    EXPECT_EQ(tiles, (std::set<uint32_t>{0, 1, 2}));
    EXPECT_EQ(*orientations.rbegin(), shape.is_square() ? 7u : 3u);  // no quarter turns of an oblong footprint
    EXPECT_EQ(grain::block_table(42, 9, 7, 64, shape), table);
    EXPECT_NE(grain::block_table(43, 9, 7, 64, shape), table);
  }
}

// Every tile and channel at zero mean and the same deviation, also where the tile's side is not
// a whole number of the kernel's patches (the last patches of a row and column only partly inside)
// and for an oblong footprint, a turned pattern and a footprint of many canvas texels.
TEST(GrainBank, TilesHaveZeroMeanAndEqualDeviation) {
  struct Case {
    grain::BankShape shape;
    double least_deviation;  // grain, averaged over the footprint
  };
  for (const Case& c : {Case{{256, 2, 2.5f, 2.5f, 1.6f, 1.0f, 1.0f}, 0.1},
                        Case{{200, 2, 2.87f, 3.4f, 3.0f, 1.4f, 0.3f}, 0.1},
                        Case{{136, 3, 34.0f, 34.0f, 1.6f, 1.0f, -2.0f}, 0.005}}) {
    const grain::BankShape& shape = c.shape;
    const size_t texels_per_tile = shape.tile * shape.tile;
    SCOPED_TRACE(std::to_string(shape.tile) + " texels, footprint " + std::to_string(shape.footprint_x));
    std::vector<float> texels;
    ASSERT_FALSE(grain::make_bank(queue(), shape, kernel_library())->get_contents(texels));
    ASSERT_EQ(texels.size(), texels_per_tile * shape.tiles * 4u);
    std::vector<double> deviations;
    for (size_t t = 0; t < shape.tiles; ++t)
      for (size_t c = 0; c < 3; ++c) {
        std::vector<double> v;
        for (size_t i = 0; i < texels_per_tile; ++i) v.push_back(texels[(t * texels_per_tile + i) * 4 + c]);
        EXPECT_NEAR(mean(v), 0.0, 1e-5) << "tile " << t << ", channel " << c;
        deviations.push_back(deviation(v));
      }
    for (double d : deviations) EXPECT_NEAR(d, deviations[0], 1e-4 * deviations[0]);
    EXPECT_GT(deviations[0], c.least_deviation);
    for (size_t i = 3; i < texels.size(); i += 4) ASSERT_EQ(texels[i], 0.0f) << i;  // alpha stays 0
  }
}

TEST(GrainBank, CacheBuildsOncePerShapeAndForgetsTheOldest) {
  grain::BankCache cache(2);
  grain::BankShape shape{256, 1, 1.0f, 1.0f, 1.6f, 1.0f, 1.0f};
  const auto first = cache.get(queue(), shape, kernel_library());
  EXPECT_EQ(cache.get(queue(), shape, kernel_library()), first);
  grain::BankShape other = shape, third = shape;
  other.cluster_size = 3.0f;
  third.scale = 0.5f;
  EXPECT_NE(cache.get(queue(), other, kernel_library()), first);
  cache.get(queue(), third, kernel_library());
  EXPECT_EQ(cache.count(), 2u);
  EXPECT_NE(cache.get(queue(), shape, kernel_library()), first);  // built again
}

// One dispatch per frame once the bank is built: the stage's own work is the softening and one
// composing pass.
TEST(GrainBank, SteadyFramesComposeInOnePass) {
  const State state = grain_state(20, 1280, 720);
  const auto frame = make_texture(1280, 720);
  FilmGrainKernel pass(queue(), state, nullptr, nullptr, true, kernel_library());
  pass.process(frame, frame);
  testing::DispatchRecorder recorder;
  pass.process(frame, frame);
  const auto names = recorder.names();
  ASSERT_FALSE(names.empty());
  // One compose; before it only the softening's passes, or the copy that an in-place stencil reads.
  EXPECT_TRUE(names.back().starts_with("kernel_film_grain_compose")) << names.back();
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    EXPECT_TRUE(names[i] == "kernel_convolve2_line" || names[i] == "kernel_velumbra_pass") << names[i];
  }

  // No grain to lay: nothing dispatched past the softening.
  State none = state;
  none.grain.amount.value = 0;
  recorder.clear();
  FilmGrainKernel(queue(), none, nullptr, nullptr, true, kernel_library()).process(frame, frame);
  for (const auto& name : recorder.names()) EXPECT_EQ(name, "kernel_convolve2_line");
}

// Frames under about a hundred lines on the default canvas average dozens of canvas texels per
// texel: they too take their grain from a bank (of smaller tiles and blocks) instead of making the
// canvas-sized grain texture on every frame, and keep the grain's mean.
TEST(GrainBank, SmallFramesTakeTheirGrainFromTheBank) {
  for (auto [width, height] : {std::pair{160, 90}, std::pair{128, 72}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const State state = grain_state(100);
    const auto frame = make_texture(width, height);
    FilmGrainKernel pass(queue(), state, nullptr, nullptr, true, kernel_library());
    pass.process(frame, frame);
    ASSERT_GT(pass.make_grain_desc().width * pass.make_grain_desc().height, size_t{1} << 24);
    {
      testing::DispatchRecorder recorder;
      pass.process(frame, frame);
      const auto names = recorder.names();
      ASSERT_FALSE(names.empty());
      EXPECT_TRUE(names.back().starts_with("kernel_film_grain_compose")) << names.back();
      for (const auto& name : names) EXPECT_NE(name, "kernel_film_grain_generator");
    }
    const Plane g = grain_plane(state, width, height);
    EXPECT_NEAR(mean(g.v), 0.0, 0.005);
    EXPECT_GT(deviation(g.v), 1e-3);
  }
}

// Where the softening is a stencil of at most 7 taps (the default at HD and UHD) it runs inside the
// composing pass, in place or not: the same frame as the softening on its own followed by the
// compose of an unsoftened stage.
TEST(GrainBank, SofteningInTheComposeGivesTheSameFrameAsItsOwnPasses) {
  struct Case {
    const char* name;
    int blur_mode;
    float resolution;  // the slider: 89 softens by about a texel
    const char* function;
  };
  const Case cases[] = {
      {"fast blur, one pair per side", 1, 89, "kernel_film_grain_compose_softened"},
      {"fast blur, two pairs per side", 1, 76, "kernel_film_grain_compose_softened_wide"},
      {"optical resolution, 3 taps", 0, 94, "kernel_film_grain_compose_softened"},
      {"optical resolution, 7 taps", 0, 86, "kernel_film_grain_compose_softened_wide"},
  };
  constexpr int width = 1024, height = 576;
  std::vector<float> texels;
  for (int i = 0; i < width * height; ++i) {
    const float v = 0.2f + 0.6f * static_cast<float>((size_t(i) * 7919) % 101) / 100.0f;  // detail at every texel
    texels.insert(texels.end(), {v, 1.0f - v, 0.5f * v, 1.0f});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State state = grain_state(100, 1536, 864);
    state.grain.blur_mode = c.blur_mode;
    state.grain.resolution_factor.value = c.resolution;
    const auto source = make_texture(width, height, 1, texels), destination = make_texture(width, height);
    FilmGrainKernel fused(queue(), state, source, destination, true, kernel_library());
    fused.process();  // builds the bank
    {
      testing::DispatchRecorder recorder;  // records in place of running
      fused.process();
      EXPECT_EQ(recorder.names(), std::vector<std::string>{c.function}) << fused.get_resolution_radius();
    }
    grain::reseed_random_engine(3);
    fused.process();
    grain::reseed_random_engine(3);
    const auto in_place = make_texture(width, height, 1, texels);
    FilmGrainKernel(queue(), state, nullptr, nullptr, true, kernel_library()).process(in_place, in_place);

    // The softening alone (no tonal weight lays grain), then the grain of an unsoftened stage.
    const auto apart = make_texture(width, height);
    State soften_only = state;
    soften_only.grain.shadows.value = soften_only.grain.midtones.value = soften_only.grain.highlights.value = 0;
    FilmGrainKernel(queue(), soften_only, source, apart, true, kernel_library()).process();
    State sharp = state;
    sharp.grain.resolution_factor.value = 100;  // no softening
    grain::reseed_random_engine(3);
    FilmGrainKernel(queue(), sharp, nullptr, nullptr, true, kernel_library()).process(apart, apart);

    const auto expected = read(apart), one_pass = read(destination), one_pass_in_place = read(in_place);
    ASSERT_EQ(one_pass.size(), expected.size());
    ASSERT_EQ(one_pass_in_place.size(), expected.size());
    double change = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_NEAR(one_pass[i], expected[i], 1e-5f * (1 + std::abs(expected[i]))) << i;
      ASSERT_NEAR(one_pass_in_place[i], expected[i], 1e-5f * (1 + std::abs(expected[i]))) << i;
      change += std::abs(expected[i] - texels[i]);
    }
    EXPECT_GT(change / static_cast<double>(expected.size()), 0.01);  // softened and grained
  }
}

// What one frame's compose read: the bank's tiles and the frame's block table, from its dispatch.
struct Placement {
  int side, slices, columns, block;
  std::vector<float> tiles;
  std::vector<uint32_t> table;

  explicit Placement(const testing::Dispatch& d)
      : side(int(d.at(2).texture->get_width())), slices(int(d.at(2).texture->get_depth())),
        columns(d.value<int>(5)), block(d.value<int>(6)) {
    EXPECT_FALSE(d.at(2).texture->get_contents(tiles));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(d.at(3).memory->get_contents(bytes));
    table.resize(bytes.size() / sizeof(uint32_t));
    std::memcpy(table.data(), bytes.data(), table.size() * sizeof(uint32_t));
  }

  // Channel c of the grain at frame texel (x, y), worked out for that texel alone: the four
  // nearest blocks, each placed, mirrored and turned as its table entry says, blended with weights
  // 1 - t and t per axis scaled so that their squares sum to one.
  double grain(int x, int y, int c) const {
    const double u = (x + 0.5) / block - 0.5, v = (y + 0.5) / block - 0.5;
    const int i = int(std::floor(u)), j = int(std::floor(v));
    const double tu = u - i, tv = v - j;
    const double wu[2] = {1 - tu, tu}, wv[2] = {1 - tv, tv};
    const double norm = std::hypot(1 - tu, tu) * std::hypot(1 - tv, tv);
    double sum = 0;
    for (int b = 0; b < 2; ++b)
      for (int a = 0; a < 2; ++a) {
        const size_t entry = 2 * (size_t(i + a + 1) + size_t(columns) * size_t(j + b + 1));
        const uint32_t place = table.at(entry), how = table.at(entry + 1);
        double dx = (tu - a) * block, dy = (tv - b) * block;  // from the block's centre
        if (how & 0x100U) dx = -dx;
        if (how & 0x200U) dy = -dy;
        if (how & 0x400U) std::swap(dx, dy);
        const int tx = int(place & 0xffffU) + int(std::floor(dx)), ty = int(place >> 16) + int(std::floor(dy));
        EXPECT_TRUE(tx >= 0 && tx < side && ty >= 0 && ty < side) << tx << ", " << ty;
        const size_t at = size_t(tx) + size_t(side) * (size_t(ty) + size_t(side) * (how & 0xffU));
        sum += wu[a] * wv[b] / norm * tiles.at(4 * at + size_t(c));
      }
    return sum;
  }
};

// The compose lays each texel's grain as that texel alone would find it in the bank, at every
// place inside a block and across the frame's edges, with and without the softening in the pass,
// for turned blocks (a square footprint) and for small blocks. A flat frame and uncorrelated
// channels, so the relative change of every texel is the strength times that grain.
TEST(GrainBank, ComposeLaysEveryTexelTheBlendOfItsFourNearestBlocks) {
  struct Case {
    const char* name;
    int width, height;
    float canvas_width, canvas_height, resolution;
    const char* function;
  };
  const Case cases[] = {
      {"square footprint, softened in the pass", 1250, 707, 1875, 1060.5f, 89, "kernel_film_grain_compose_softened"},
      {"square footprint, unsoftened", 1250, 707, 1875, 1060.5f, 100, "kernel_film_grain_compose"},
      {"small frame, blocks of under 64 texels", 160, 90, 5200, 3100, 50, "kernel_film_grain_compose"},
  };
  constexpr float value = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State state = grain_state(40, c.canvas_width, c.canvas_height);
    state.grain.is_colored = false;  // independent channels: each channel's grain is its own field
    state.grain.resolution_factor.value = c.resolution;
    const auto source = make_texture(c.width, c.height, 1, std::vector<float>(size_t(c.width) * c.height * 4, value));
    const auto destination = make_texture(c.width, c.height);
    FilmGrainKernel pass(queue(), state, source, destination, true, kernel_library());
    pass.process();  // builds the bank
    testing::DispatchRecorder recorder(testing::DispatchRecorder::Mode::record_and_run);
    pass.process();
    ASSERT_EQ(recorder.names(), std::vector<std::string>{c.function});
    const auto& dispatch = recorder.only();
    const Placement placement(dispatch);
    if (c.width == 1250) {
      ASSERT_TRUE(std::any_of(placement.table.begin(), placement.table.end(), [](uint32_t w) { return w & 0x400U; }));
    }

    const auto out = read(destination);
    std::vector<double> relative, grain;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        for (int ch = 0; ch < 3; ++ch) {
          relative.push_back(out[(size_t(y) * c.width + x) * 4 + ch] / value - 1.0);
          grain.push_back(placement.grain(x, y, ch));
        }
    // The strength: the least-squares factor from grain to relative change.
    double gg = 0, rg = 0;
    for (size_t i = 0; i < grain.size(); ++i) {
      gg += grain[i] * grain[i];
      rg += relative[i] * grain[i];
    }
    const double k = rg / gg;
    ASSERT_GT(k, 0.01);
    for (size_t i = 0; i < grain.size(); ++i) {
      const size_t texel = i / 3;
      ASSERT_NEAR(relative[i], k * grain[i], 1e-5) << "texel (" << texel % c.width << ", " << texel / c.width << ")";
    }
  }
}

class FilmGrainFrames : public ::testing::Test {
 protected:
  void SetUp() override { grain::reseed_random_engine(7); }
};

TEST_F(FilmGrainFrames, NoRepeatsNoSeamsAndTheMeanKept) {
  for (auto [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const Plane g = grain_plane(grain_state(100), width, height);
    EXPECT_NEAR(mean(g.v), 0.0, 0.005);
    EXPECT_LT(farthest_likeness(g), 0.006);
    for (double v : variance_by_block_position(g)) EXPECT_NEAR(v, 1.0, 0.02);
    EXPECT_LT(block_rate_line(g), 1.25);
  }
}

TEST_F(FilmGrainFrames, MeanOfFlatPatchesAndNewGrainEveryFrame) {
  const State state = grain_state(100);
  for (float value : {0.02f, 0.18f, 0.5f, 0.9f, 2.0f}) {
    SCOPED_TRACE(value);
    const auto out = render(state, 1920, 1080, value);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(mean(relative(out, 1920, 1080, value, c).v), 0.0, 0.005) << "channel " << c;
    }
  }
  const Plane first = grain_plane(state, 1920, 1080), second = grain_plane(state, 1920, 1080);
  EXPECT_LT(std::abs(correlation(first.v, second.v)), 0.01);
}

// What the bank lays down is the grain texture's own grain at the frame's footprint: the same
// strength and texel-to-texel likeness as the canvas-scale texture made afresh and averaged (the
// canvas and frame both an eighth, so the footprint is the same).
TEST_F(FilmGrainFrames, SameGrainAsTheCanvasTextureAtEveryFrameSize) {
  struct Case {
    int width, height;
    float canvas_scale;  // of the default canvas; 0.5 gives UHD the footprint of 7680 x 4320
  };
  for (const Case c : {Case{1280, 720, 1.0f}, Case{1920, 1080, 1.0f}, Case{3840, 2160, 1.0f}, Case{3840, 2160, 0.5f}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", canvas x " +
                 std::to_string(c.canvas_scale));
    const Plane banked = grain_plane(grain_state(100, 5200 * c.canvas_scale, 3100 * c.canvas_scale), c.width, c.height);
    const Plane direct = grain_plane(grain_state(100, 650 * c.canvas_scale, 387.5f * c.canvas_scale), c.width / 8,
                                     c.height / 8);
    EXPECT_NEAR(deviation(banked.v) / deviation(direct.v), 1.0, 0.05);
    EXPECT_NEAR(testing::autocorrelation(banked, 1, 0), testing::autocorrelation(direct, 1, 0), 0.04);
    EXPECT_NEAR(testing::autocorrelation(banked, 0, 1), testing::autocorrelation(direct, 0, 1), 0.04);
  }
}

// At one grain texel per frame texel the grain spans several texels: size, clumping and isotropy
// are visible in the frame.
TEST_F(FilmGrainFrames, SizeUniformityAndIsotropyAtCanvasScale) {
  const State state = grain_state(100, 1280, 720);
  const Plane g = grain_plane(state, 1280, 720);
  EXPECT_NEAR(testing::autocorrelation(g, 2, 0), testing::autocorrelation(g, 0, 2), 0.03);
  EXPECT_NEAR(testing::autocorrelation(g, 2, 2), testing::autocorrelation(g, -2, 2), 0.03);

  double previous = 0;
  for (float scale : {1.0f, 5.4f, 12.0f}) {
    SCOPED_TRACE(scale);
    State sized = state;
    sized.grain.scale.value = scale;
    const double length = testing::correlation_length(grain_plane(sized, 1280, 720));
    EXPECT_GT(length, previous * 1.2);
    previous = length;
  }
}

// Uniformity: the share of the grain's variance in 8 x 8 texel means (its low-frequency power)
// grows with the clump size over the whole range, below 1 as above, and the mean stays.
TEST_F(FilmGrainFrames, UniformityChangesTheGrainOverItsWholeRange) {
  std::vector<double> low;
  for (float cluster : {0.4f, 0.7f, 1.0f, 1.6f, 3.0f}) {
    SCOPED_TRACE(cluster);
    State state = grain_state(100, 1280, 720);
    state.grain.cluster_size = cluster;
    const Plane g = grain_plane(state, 1280, 720);
    EXPECT_NEAR(mean(g.v), 0.0, 0.005);
    std::vector<double> means;
    for (int by = 0; by + 8 <= g.height; by += 8)
      for (int bx = 0; bx + 8 <= g.width; bx += 8) {
        double sum = 0;
        for (int y = by; y < by + 8; ++y)
          for (int x = bx; x < bx + 8; ++x) sum += g.at(x, y);
        means.push_back(sum / 64);
      }
    low.push_back(std::pow(deviation(means) / deviation(g.v), 2));
  }
  for (size_t i = 1; i < low.size(); ++i) EXPECT_GT(low[i], low[i - 1]) << "cluster step " << i;
  EXPECT_GT(low[2], 1.2 * low[0]);  // 0.4 and 1.0 plainly apart
}

// Frames of extreme shape on the default canvas: the grain texture stays within its area and side
// bounds, and the frame renders with grain.
TEST_F(FilmGrainFrames, FramesOfEveryShapeRenderWithGrain) {
  for (auto [width, height] : {std::pair{20, 1}, std::pair{100, 1}, std::pair{1, 20}, std::pair{2000, 2},
                               std::pair{4000, 1}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    FilmGrainKernel pass(queue(), grain_state(100), make_texture(width, height), make_texture(width, height), true,
                         kernel_library());
    const TextureDesc desc = pass.make_grain_desc();
    EXPECT_GE(desc.width, 1u);
    EXPECT_GE(desc.height, 1u);
    EXPECT_LE(desc.width * desc.height, size_t{1} << 25);
    EXPECT_LT(std::max(desc.width, desc.height), 65536u);
    const auto out = render(grain_state(100), width, height);
    double changed = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      ASSERT_TRUE(std::isfinite(out[i]));
      if (i % 4 != 3) changed = std::max(changed, std::abs(out[i] - 0.5));
    }
    EXPECT_GT(changed, 0.0);
  }
}

}  // namespace
}  // namespace velumbra
