// The vignette kernel on the OpenCL device: an exposure falloff around a movable centre.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/look/tests/look_test_support.h"
#include "engine/look/vignette_kernel.h"

namespace velumbra {
namespace {

using testing::render;

constexpr int kSize = 9;  // odd, so the frame centre is a texel centre

std::vector<float> grey_frame(int width, int height) {
  std::vector<float> texels;
  for (int i = 0; i < width * height; ++i) texels.insert(texels.end(), {0.5f, 0.25f, 2.0f, 0.75f});
  return texels;
}

State vignette(float size, float feather, float exposure) {
  State state;
  state.vignette.gradient.size.value = size;
  state.vignette.gradient.feather.value = feather;
  state.vignette.exposure.value = exposure;
  return state;
}

// The gain of texel (x, y): exposure stops times a smoothstep over the distance from the centre
// in half-diagonals, the x axis stretched by 2^ratio and y by 2^-ratio, mixed by opacity.
double reference_gain(const State& state, int x, int y, int width, int height) {
  const State::Vignette& v = state.vignette;
  const double size = v.gradient.size.get_normalized_value(), feather = v.gradient.feather.get_normalized_value();
  const double inner = size - feather, outer = size + feather;
  const double ratio = (v.ratio.get_normalized_value() - 0.5) * 2;
  const double cx = (v.position.coord.x + 1) * 0.5 * width, cy = (v.position.coord.y + 1) * 0.5 * height;
  const double dx = (x + 0.5 - cx) / std::exp2(ratio), dy = (y + 0.5 - cy) * std::exp2(ratio);
  const double r = std::hypot(dx, dy) / (0.5 * std::hypot(width, height));
  double strength = r >= inner ? 1.0 : 0.0;
  if (outer > inner) {
    const double t = std::clamp((r - inner) / (outer - inner), 0.0, 1.0);
    strength = t * t * (3 - 2 * t);
  }
  return 1 + v.opacity.get_normalized_value() * (std::exp2(v.exposure.value * strength) - 1);
}

TEST(Vignette, DarkensTheCornersAndLeavesTheCentre) {
  const std::vector<float> in = grey_frame(kSize, kSize);
  const std::vector<float> out = render<VignetteKernel>(vignette(30, 10, -1), in, kSize, kSize, true);
  const auto at = [&](int x, int y, int c) { return out[4 * (y * kSize + x) + c]; };
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(at(4, 4, c), in[c]) << "centre, channel " << c;
    EXPECT_EQ(at(0, 0, c), c == 3 ? in[3] : in[c] * 0.5f) << "corner: a full stop down, alpha kept";
    EXPECT_EQ(at(8, 8, c), at(0, 0, c));
  }
  for (int i = 1; i <= 4; ++i) EXPECT_LE(at(4 + i, 4 + i, 0), at(3 + i, 3 + i, 0)) << "darker outwards at " << i;
}

TEST(Vignette, FollowsItsCentre) {
  State state = vignette(40, 40, -2);  // from the centre out to 0.8 half-diagonals
  state.vignette.position.coord = {-0.5f, 0.5f};  // centre at (0.25, 0.75) of the frame
  const std::vector<float> in = grey_frame(10, 6);
  const std::vector<float> out = render<VignetteKernel>(state, in, 10, 6);
  const auto red = [&](int x, int y) { return out[4 * (y * 10 + x)]; };
  // Texel (2, 4) has its centre at (2.5, 4.5) = (0.25 x 10, 0.75 x 6).
  EXPECT_EQ(red(2, 4), 0.5f);
  EXPECT_LT(red(0, 5), 0.5f);  // the near corner is darkened a little,
  EXPECT_GT(red(0, 5), red(9, 0));
  EXPECT_EQ(red(9, 0), 0.5f * 0.25f);  // the far one by the full two stops
}

TEST(Vignette, FollowsTheReferenceAcrossShapes) {
  struct Shape {
    float size, feather, exposure, ratio, opacity;
  };
  const std::vector<float> in = grey_frame(12, 7);
  for (const Shape& shape : {Shape{50, 100, -0.25f, 0, 100},  // the defaults
                             Shape{40, 20, -1.5f, 60, 60}, Shape{35, 0, 1.0f, -80, 100}}) {
    State state = vignette(shape.size, shape.feather, shape.exposure);
    state.vignette.ratio.value = shape.ratio;
    state.vignette.opacity.value = shape.opacity;
    state.vignette.position.coord = {0.2f, -0.1f};
    const std::vector<float> out = render<VignetteKernel>(state, in, 12, 7);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 12; ++x) {
        const double gain = reference_gain(state, x, y, 12, 7);
        for (int c = 0; c < 3; ++c) {
          EXPECT_NEAR(out[4 * (y * 12 + x) + c], in[c] * gain, 1e-5 * in[c] * gain)
              << "size " << shape.size << " ratio " << shape.ratio << " at " << x << "," << y;
        }
      }
  }
}

TEST(Vignette, RatioStretchesTheShape) {
  // Texels as far from the centre horizontally as vertically: a wider shape darkens the
  // horizontal one less.
  State state = vignette(20, 20, -2);
  state.vignette.ratio.value = 50;
  const std::vector<float> in = grey_frame(kSize, kSize);
  const std::vector<float> out = render<VignetteKernel>(state, in, kSize, kSize);
  const auto red = [&](int x, int y) { return out[4 * (y * kSize + x)]; };
  EXPECT_GT(red(7, 4), red(4, 7));
  state.vignette.ratio.value = -50;
  const std::vector<float> taller = render<VignetteKernel>(state, in, kSize, kSize);
  EXPECT_LT(taller[4 * (4 * kSize + 7)], taller[4 * (7 * kSize + 4)]);
}

}  // namespace
}  // namespace velumbra
