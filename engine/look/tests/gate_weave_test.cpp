// The gate weave move on the OpenCL device: offsets in fractions of the frame, angle in radians
// about the centre, a scale below 1 zooming in about the centre.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/look/gate_weave_kernel.h"
#include "engine/look/tests/look_test_support.h"

namespace velumbra {
namespace {

using testing::render;

State weave(float scale, float translate_x, float translate_y, float angle) {
  State state;
  state.gate_weave.scale = scale;
  state.gate_weave.translate_x = translate_x;
  state.gate_weave.translate_y = translate_y;
  state.gate_weave.angle = angle;
  return state;
}

// A frame whose texels all differ (red: x, green: y, blue: a hash), alpha 1.
std::vector<float> distinct_frame(int width, int height) {
  std::vector<float> texels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) texels.insert(texels.end(), {float(x), float(y), float((x * 7 + y * 13) % 11), 1});
  return texels;
}

TEST(GateWeave, WholePixelTranslationMovesTheFrameExactly) {
  constexpr int w = 16, h = 8;
  const std::vector<float> in = distinct_frame(w, h);
  // +3 pixels in x, -2 in y; the uncovered border repeats the edge.
  const State state = weave(1, 3.0f / w, -2.0f / h, 0);
  for (bool in_place : {false, true}) {
    const std::vector<float> out = render<GateWeaveKernel>(state, in, w, h, in_place);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int sx = std::clamp(x - 3, 0, w - 1), sy = std::clamp(y + 2, 0, h - 1);
        for (int c = 0; c < 4; ++c)
          ASSERT_EQ(out[4 * (y * w + x) + c], in[4 * (sy * w + sx) + c]) << x << "," << y << " in place " << in_place;
      }
  }
}

TEST(GateWeave, SubPixelTranslationMovesTheCentroid) {
  // One bright texel on black; a weave of a fraction of a pixel must move its light by exactly
  // that fraction without losing any (Catmull-Rom sums to 1 and is symmetric).
  constexpr int w = 16, h = 1;
  std::vector<float> in(4 * w, 0.0f);
  in[4 * 7] = in[4 * 7 + 1] = in[4 * 7 + 2] = 1.0f;
  for (float shift : {0.5f, 0.25f, -0.3f}) {
    const std::vector<float> out = render<GateWeaveKernel>(weave(1, shift / w, 0, 0), in, w, h);
    double light = 0, moment = 0;
    for (int x = 0; x < w; ++x) {
      light += out[4 * x];
      moment += x * out[4 * x];
    }
    EXPECT_NEAR(light, 1.0, 1e-6) << shift;
    EXPECT_NEAR(moment / light, 7 + shift, 1e-5) << shift;
  }
}

TEST(GateWeave, ScaleBelowOneZoomsInAboutTheCentre) {
  constexpr int w = 16, h = 4;
  const std::vector<float> in = distinct_frame(w, h);  // red is a linear ramp in x
  const std::vector<float> out = render<GateWeaveKernel>(weave(0.5f, 0, 0, 0), in, w, h);
  for (int x = 0; x < w; ++x) {
    // Pixel centre x + 0.5 shows the source at 8 + 0.5 (x + 0.5 - 8); red is that minus 0.5.
    const double expected = 8 + 0.5 * (x + 0.5 - 8) - 0.5;
    EXPECT_NEAR(out[4 * (1 * w + x)], expected, 1e-5) << x;  // Catmull-Rom keeps ramps linear
  }
}

TEST(GateWeave, AngleTurnsAboutTheCentreFromXTowardsY) {
  constexpr int n = 8;
  const std::vector<float> in = distinct_frame(n, n);
  const std::vector<float> out = render<GateWeaveKernel>(weave(1, 0, 0, float(std::numbers::pi / 2)), in, n, n);
  // A quarter turn: source (sx, sy) lands at (n - 1 - sy, sx), so out(x, y) = in(y, n - 1 - x).
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(out[4 * (y * n + x) + c], in[4 * ((n - 1 - x) * n + y) + c], 1e-4) << x << "," << y;
}

}  // namespace
}  // namespace velumbra
