// The grain as an image: flat and ramp frames rendered through the grain pass on the device, with
// small canvases, and measured the way one judges film grain: mean, strength, tonal shape, size,
// clumping, isotropy, spectrum, chroma and frame-to-frame change.

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numeric>
#include <vector>

#include "engine/grain/film_grain_kernel.h"
#include "engine/grain/grain_random.h"
#include "engine/grain/tests/grain_statistics.h"
#include "gpu/testing/gpu_test.h"
#include "kernels/tests/image_reference.h"

namespace velumbra {
namespace {

using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;
using testing::Plane;
using testing::Spectrum;
using testing::autocorrelation;
using testing::correlation;
using testing::correlation_length;
using testing::deviation;
using testing::mean;
using testing::spectrum;

class FilmGrainImage : public ::testing::Test {
 protected:
  void SetUp() override { grain::reseed_random_engine(20261231); }

  // Grain on, canvas equal to the frame by default (one grain texel per frame texel).
  static State grain_state(float amount, float canvas = 128) {
    State state;
    state.grain.enabled = true;
    state.grain.amount.value = amount;
    state.grain.canvas_size = {canvas, canvas};
    return state;
  }

  static std::vector<float> render(const State& state, int width, int height, const std::vector<float>& texels) {
    const auto source = make_texture(width, height, 1, texels);
    const auto destination = make_texture(width, height);
    FilmGrainKernel(queue(), state, nullptr, nullptr, true, kernel_library()).process(source, destination);
    return read(destination);
  }

  static std::vector<float> flat(int width, int height, float value) {
    std::vector<float> texels(size_t(width) * height * 4, value);
    for (size_t i = 3; i < texels.size(); i += 4) texels[i] = 1.0f;
    return texels;
  }

  // The relative grain out / in - 1 of channel c of a flat frame of `value`.
  static Plane relative_grain(const State& state, int size, float value = 0.5f, int c = 1) {
    const auto out = render(state, size, size, flat(size, size, value));
    Plane plane{size, size, {}};
    for (size_t i = 0; i < size_t(size) * size; ++i) plane.v.push_back(out[i * 4 + c] / value - 1.0);
    return plane;
  }
};

TEST_F(FilmGrainImage, PreservesTheMeanOfFlatPatches) {
  for (float amount : {20.0f, 100.0f}) {
    for (float value : {0.02f, 0.18f, 0.5f, 0.9f, 2.0f}) {
      SCOPED_TRACE(::testing::Message() << "amount " << amount << ", value " << value);
      const auto out = render(grain_state(amount), 128, 128, flat(128, 128, value));
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (size_t i = c; i < out.size(); i += 4) sum += out[i];
        EXPECT_NEAR(sum / (128.0 * 128.0), value, 0.01 * value) << "channel " << c;
      }
    }
  }
}

TEST_F(FilmGrainImage, StrengthFollowsTheAmount) {
  const auto input = flat(64, 64, 0.5f);
  const auto ungrained = render(grain_state(0), 64, 64, input);
  for (size_t i = 0; i < input.size(); ++i) ASSERT_NEAR(ungrained[i], input[i], 1e-6f) << i;
  double previous = 0;
  for (float amount : {10.0f, 20.0f, 50.0f, 100.0f}) {
    SCOPED_TRACE(amount);
    const double d = deviation(relative_grain(grain_state(amount), 64).v);
    EXPECT_GT(d, previous * 1.3);
    previous = d;
  }
  EXPECT_GT(previous, 0.05);  // full amount is plainly visible
}

// A horizontal ramp from 0 to 1: the grain's relative strength in the shadows, midtones and
// highlights follows the three weights.
TEST_F(FilmGrainImage, TonalWeightsShapeTheGrain) {
  constexpr int width = 192, height = 64;
  std::vector<float> ramp(size_t(width) * height * 4, 1.0f);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) ramp[(size_t(x) + size_t(width) * y) * 4 + c] = (x + 0.5f) / width;
  struct Case {
    const char* name;
    float shadows, midtones, highlights;
    int strongest;  // third of the ramp with the most grain: 0 dark, 1 middle, 2 bright
  };
  const Case cases[] = {
      {"shadows only", 100, 0, 0, 0},
      {"midtones only", 0, 100, 0, 1},
      {"highlights only", 0, 0, 100, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State state = grain_state(100, float(width));
    state.grain.shadows.value = c.shadows;
    state.grain.midtones.value = c.midtones;
    state.grain.highlights.value = c.highlights;
    const auto out = render(state, width, height, ramp);
    double thirds[3];
    for (int t = 0; t < 3; ++t) {
      std::vector<double> rel;
      // The middle of each third, away from the ramp's ends where the softening meets the edge.
      for (int y = 0; y < height; ++y)
        for (int x = t * width / 3 + 16; x < (t + 1) * width / 3 - 16; ++x) {
          const size_t i = (size_t(x) + size_t(width) * y) * 4 + 1;
          rel.push_back(out[i] / ramp[i] - 1.0);
        }
      thirds[t] = deviation(rel);
    }
    for (int t = 0; t < 3; ++t) {
      if (t != c.strongest) {
        EXPECT_GT(thirds[c.strongest], 1.5 * thirds[t]) << "third " << t;
      }
    }
  }
}

TEST_F(FilmGrainImage, IsotropicWithoutPeriodicStructure) {
  const Plane g = relative_grain(grain_state(100), 128);
  EXPECT_NEAR(autocorrelation(g, 2, 0), autocorrelation(g, 0, 2), 0.08);
  EXPECT_NEAR(autocorrelation(g, 2, 2), autocorrelation(g, -2, 2), 0.08);

  const Spectrum s = spectrum(g);
  // A single periodogram bin scatters exponentially around its ring's mean; a tiled or lattice
  // noise puts whole rings' energy into a few bins, hundreds of times the mean.
  double worst = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const int fx = x <= 64 ? x : x - 128, fy = y <= 64 ? y : y - 128;
      const int r = int(std::lround(std::hypot(fx, fy)));
      if (r < 2 || r > 60) continue;
      worst = std::max(worst, s.power.at<double>(y, x) / s.ring_mean[r]);
    }
  EXPECT_LT(worst, 20.0);
  // Power along the axes and along the diagonals at the grain's own frequencies.
  double axes = 0, diagonals = 0;
  for (int f = 4; f <= 20; ++f) {
    const int d = int(std::lround(f / std::sqrt(2.0)));
    axes += s.power.at<double>(0, f) + s.power.at<double>(f, 0) + s.power.at<double>(0, 128 - f) +
            s.power.at<double>(128 - f, 0);
    diagonals += s.power.at<double>(d, d) + s.power.at<double>(128 - d, d) + s.power.at<double>(d, 128 - d) +
                 s.power.at<double>(128 - d, 128 - d);
  }
  EXPECT_NEAR(axes / diagonals, 1.0, 0.35);
}

TEST_F(FilmGrainImage, GrainGrowsWithSizeAndClumpsWithClusterSize) {
  double previous = 0;
  for (float scale : {1.0f, 5.4f, 12.0f}) {  // normalised 1, 1.4 and 2
    SCOPED_TRACE(scale);
    State state = grain_state(100);
    state.grain.scale.value = scale;
    const double length = correlation_length(relative_grain(state, 128));
    EXPECT_GT(length, previous * 1.2);
    previous = length;
  }

  State fine = grain_state(100), clumped = grain_state(100);
  fine.grain.cluster_size = 1.0f;
  clumped.grain.cluster_size = 4.0f;
  const Plane f = relative_grain(fine, 128), c = relative_grain(clumped, 128);
  // Clumps carry correlation to distances where single grains have none.
  EXPECT_LT(std::abs(autocorrelation(f, 5, 0) + autocorrelation(f, 0, 5)) / 2, 0.06);
  EXPECT_GT((autocorrelation(c, 5, 0) + autocorrelation(c, 0, 5)) / 2, 0.1);
}

// The grain lives on the canvas: a frame twice the size shows it twice as large, and a frame
// smaller than the canvas averages several grain texels per pixel instead of picking one.
TEST_F(FilmGrainImage, SameFilmGrainAtEveryFrameSize) {
  const State state = grain_state(100, 128);
  const double at_canvas = correlation_length(relative_grain(state, 128));
  const double enlarged = correlation_length(relative_grain(state, 256));
  EXPECT_NEAR(enlarged / at_canvas, 2.0, 0.4);

  // Picking one grain texel per pixel would keep the deviation; averaging 4 x 4 of them lowers it
  // by about the square root of the grains per footprint.
  State single_grains = state;
  single_grains.grain.cluster_size = 1.0f;
  const Plane full = relative_grain(single_grains, 128), reduced = relative_grain(single_grains, 32);
  EXPECT_LT(deviation(reduced.v), 0.75 * deviation(full.v));
  EXPECT_LT(std::abs(autocorrelation(reduced, 1, 0)), 0.3);  // still grain, not blotches
}

TEST_F(FilmGrainImage, ColourArgumentSetsTheChannelCorrelation) {
  struct Case {
    float color;  // Grain.color value, 0 to 100
    double low, high;
  };
  const Case cases[] = {{0, 0.999, 1.0}, {50, 0.35, 0.65}, {100, -0.1, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    State state = grain_state(100);
    state.grain.color.value = c.color;
    const auto out = render(state, 128, 128, flat(128, 128, 0.5f));
    std::vector<double> channel[3];
    for (size_t i = 0; i < out.size(); i += 4)
      for (int k = 0; k < 3; ++k) channel[k].push_back(out[i + k]);
    for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {0, 2}}) {
      const double r = correlation(channel[a], channel[b]);
      EXPECT_GE(r, c.low);
      EXPECT_LE(r, c.high);
    }
    if (c.color == 0) {
      EXPECT_EQ(channel[0], channel[2]);
    }
  }
}

TEST_F(FilmGrainImage, ChangesOnEveryFrame) {
  const State state = grain_state(100, 192);
  const Plane first = relative_grain(state, 192), second = relative_grain(state, 192);
  EXPECT_LT(std::abs(correlation(first.v, second.v)), 0.05);
}

TEST_F(FilmGrainImage, StaysFiniteForEveryFiniteInput) {
  const float values[] = {0.0f, -0.001f, -0.05f, 1e-30f, FLT_MIN, 1.0f, 7.5f, 1e6f, 1e30f, FLT_MAX};
  constexpr int size = 40;
  std::vector<float> texels;
  for (int i = 0; i < size * size; ++i) {
    const float v = values[(i / 4) % std::size(values)];  // patches of four texels
    texels.insert(texels.end(), {v, v, v, 1.0f});
  }
  State sharp = grain_state(100, 80);  // no softening: extreme values reach the grain as they are
  sharp.grain.resolution_factor = {0, 0, 0, 0, 0};
  State optical = grain_state(100, 80);
  optical.grain.blur_mode = 0;
  // Controls no slider reaches, as a damaged preset may hold them.
  State wild = grain_state(100, 80);
  wild.grain.rotation = 1e30f;
  wild.grain.cluster_size = std::nanf("");
  wild.grain.color.value = std::nanf("");
  wild.grain.scale.value = 1e9f;
  wild.grain.amount.value = 1e7f;
  wild.grain.highlights.value = -1e7f;
  State wild_sharp = wild;
  wild_sharp.grain.resolution_factor = sharp.grain.resolution_factor;
  const std::pair<const char*, State> cases[] = {
      {"unsoftened", sharp},          {"fast-blur softening", grain_state(100, 80)},
      {"optical-resolution softening", optical}, {"wild controls", wild}, {"wild controls unsoftened", wild_sharp}};
  for (const auto& [name, state] : cases) {
    SCOPED_TRACE(name);
    const auto out = render(state, size, size, texels);
    for (size_t i = 0; i < out.size(); ++i) {
      ASSERT_TRUE(std::isfinite(out[i])) << "texel " << i / 4 << " = " << texels[i];
    }
  }
}

// In a chain the stage runs in place (source and destination one texture): the same seed gives
// the same frame as a run into a separate destination, with either softening.
TEST_F(FilmGrainImage, InPlaceGivesTheSameFrame) {
  const auto image = testing::smooth_image(48, 32);
  for (int blur_mode : {0, 1}) {
    SCOPED_TRACE(blur_mode);
    State state = grain_state(60, 96);
    state.grain.blur_mode = blur_mode;
    grain::reseed_random_engine(5);
    const auto separate = render(state, 48, 32, image.texels);
    grain::reseed_random_engine(5);
    const auto texture = make_texture(48, 32, 1, image.texels);
    FilmGrainKernel(queue(), state, nullptr, nullptr, true, kernel_library()).process(texture, texture);
    const auto in_place = read(texture);
    ASSERT_EQ(in_place.size(), separate.size());
    for (size_t i = 0; i < separate.size(); ++i) ASSERT_NEAR(in_place[i], separate[i], 1e-5f * (1 + separate[i])) << i;
  }
}

TEST_F(FilmGrainImage, CanvasOfNoSizeLeavesTheFrameUngrained) {
  for (float canvas : {0.0f, std::nanf("")}) {
    SCOPED_TRACE(canvas);
    State state = grain_state(100);
    state.grain.canvas_size = {canvas, canvas};
    const auto input = flat(16, 16, 0.5f);
    EXPECT_EQ(render(state, 16, 16, input), input);
  }
}

}  // namespace
}  // namespace velumbra
