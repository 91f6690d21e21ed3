// The camera exposure trim and the film normalisation: what they bind, and what their compute
// functions do on the device against CPU references.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/look/tests/look_test_support.h"
#include "engine/profile/camera_exposure_comp.h"
#include "engine/profile/film_normalize_kernel.h"
#include "engine/profile/tests/profile_test_support.h"
#include "gpu/testing/dispatch_recorder.h"

namespace velumbra {
namespace {

using testing::bits;
using testing::bytes_of;
using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// The awkward colours plus the values a frame should not hold but may: NaN, infinities and the
// float range's ends.
std::vector<float> hostile_texels() {
  std::vector<float> texels = testing::flatten(testing::awkward_colours());
  // Three texels of four floats. The last has NaN as its alpha, which shows whether a pass leaves
  // alpha alone.
  texels.insert(texels.end(), {nan, inf, -inf, 0.5f, FLT_MAX, -FLT_MAX, FLT_MIN, 1.0f, -0.0f, nan, 7.0f, nan});
  return texels;  // 14 texels
}

State with_compensation(float stops) {
  State state;
  state.input.camera.exposure.compensation = stops;
  return state;
}

class ExposureNormalize : public testing::LoggedTest {};

TEST_F(ExposureNormalize, ExposureBindsTheCompensationUnscaledAndLogsIt) {
  // Width and height differ, so a swapped grid would fail the {4, 3, 1} check below.
  auto source = make_texture(4, 3), destination = make_texture(4, 3);
  DispatchRecorder recorder(DispatchRecorder::Mode::record_and_run);
  CameraExposureComp pass(queue(), with_compensation(-1.5f), source, destination, true, kernel_library());
  pass.process();
  const testing::Dispatch& d = recorder.only();
  EXPECT_EQ(d.function, "kernel_velumbra_camera_exposure_comp");
  EXPECT_TRUE(d.binds(0, source));
  EXPECT_TRUE(d.binds(1, destination));
  // The two textures and the float, and nothing beyond them.
  EXPECT_EQ(d.arguments.size(), 3u);
  EXPECT_EQ(d.bytes(2), bytes_of(-1.5f));
  EXPECT_EQ(d.grid, (CommandEncoder::Size{4, 3, 1}));
  // %f prints six decimals, so -1.5 appears as -1.500000.
  EXPECT_NE(logged().find("INFO:  **********  CameraExposureComp comp = -1.500000\n"), std::string::npos)
      << logged();

  // The state handed later is the one bound.
  pass.update_state(with_compensation(0.75f));
  // Drops the first dispatch, leaving the second as the one only() returns.
  recorder.clear();
  pass.process();
  EXPECT_EQ(recorder.only().bytes(2), bytes_of(0.75f));
}

TEST_F(ExposureNormalize, NormalizationBindsItsFlag) {
  for (bool flag : {false, true}) {
    auto source = make_texture(2, 2), destination = make_texture(2, 2);
    DispatchRecorder recorder(DispatchRecorder::Mode::record_and_run);
    FilmNormalizeKernel pass(queue(), source, destination, flag, true, kernel_library());
    pass.process();
    const testing::Dispatch& d = recorder.only();
    EXPECT_EQ(d.function, "kernel_velumbra_clut_normalize");
    EXPECT_EQ(d.arguments.size(), 3u);
    // The flag travels as a single byte, 0 or 1.
    EXPECT_EQ(d.bytes(2), std::vector<uint8_t>{flag});
  }
}

// A trim of c stops adds c log steps of 0.075 to red, green and blue; the CPU does the same
// float sum, held at the float range.
float exposed(float value, float stops) {
  // Not a mere shortcut: -0 plus 0 is +0, and the caller compares bits at zero stops, so the input
  // has to come back untouched, NaN included.
  if (stops == 0.0f) return value;
  // At 2 stops 0.5 becomes 0.5 + 0.15 = 0.65. FLT_MAX stays FLT_MAX, as the step is far below its
  // rounding unit.
  const float sum = value + stops * 0.075f;
  // NaN has to be caught before the clamp, since std::fmax(NaN, -FLT_MAX) yields -FLT_MAX rather
  // than 0.
  return std::isnan(sum) ? 0.0f : std::fmin(std::fmax(sum, -FLT_MAX), FLT_MAX);
}

TEST_F(ExposureNormalize, ExposureOffsetsLogValuesByItsStops) {
  const std::vector<float> input = hostile_texels();
  const size_t count = input.size() / 4;
  for (float stops : {0.0f, 0.75f, -0.75f, 2.0f, -2.0f}) {
    // Both ways are held to the same reference, so writing over the source must not alter the
    // result.
    for (bool in_place : {false, true}) {
      const std::vector<float> out =
          testing::render<CameraExposureComp>(with_compensation(stops), input, count, 1, in_place);
      ASSERT_EQ(out.size(), input.size());
      for (size_t i = 0; i < input.size(); ++i) {
        const bool alpha = i % 4 == 3;
        const float expected = alpha ? input[i] : exposed(input[i], stops);
        // Bits rather than values: NaN never equals itself under EXPECT_EQ, and a lost sign on -0
        // would go unnoticed.
        if (stops == 0.0f || alpha) {
          EXPECT_EQ(bits(out[i]), bits(expected)) << "stops " << stops << " float " << i;
        } else if (std::isfinite(input[i])) {
          // The sum is compared exactly, without a tolerance, and for finite colours only; what
          // NaN or an infinity becomes under a non-zero trim is left open here.
          EXPECT_EQ(out[i], expected) << "stops " << stops << " float " << i;
          EXPECT_TRUE(std::isfinite(out[i]));
        }
      }
    }
  }
}

TEST_F(ExposureNormalize, ExposureBrightensMonotonicallyWithItsStops) {
  // The hostile values stay out: a trim cannot move FLT_MAX, and a comparison with NaN is false,
  // so the strict increase below could not hold for them.
  const std::vector<float> input = testing::flatten(testing::awkward_colours());
  const size_t count = input.size() / 4;
  std::vector<float> previous;
  // The order must stay ascending, because each result is compared with the one before it. The
  // smallest step, 0 to 0.25 stops, adds 0.01875 to each colour channel.
  for (float stops : {-3.0f, -2.0f, -0.75f, 0.0f, 0.25f, 0.75f, 2.0f, 3.0f}) {
    const std::vector<float> out = testing::render<CameraExposureComp>(with_compensation(stops), input, count, 1);
    // The first trim has no predecessor, so the empty vector skips the loop.
    for (size_t t = 0; t < count && !previous.empty(); ++t) {
      const testing::Rgba before = testing::texel(previous, t), now = testing::texel(out, t);
      EXPECT_GT(testing::luminance(now), testing::luminance(before)) << "texel " << t << " at " << stops;
    }
    previous = out;
  }
}

TEST_F(ExposureNormalize, NormalizationKeepsFiniteTexelsAndMendsTheRest) {
  const std::vector<float> input = hostile_texels();
  const size_t count = input.size() / 4;
  for (bool clamp_unit : {false, true}) {
    for (bool in_place : {false, true}) {
      auto source = make_texture(count, 1, 1, input);
      // In place, source and destination are one holder, so the read below sees the overwritten
      // input; input itself keeps the original floats for the reference.
      auto destination = in_place ? source : make_texture(count, 1);
      FilmNormalizeKernel(queue(), source, destination, clamp_unit, true, kernel_library()).process();
      const std::vector<float> out = read(destination);
      for (size_t i = 0; i < input.size(); ++i) {
        float expected = input[i];
        // Every fourth float is alpha, which is expected back unchanged even when it is NaN or
        // when the clamp is on.
        if (i % 4 != 3) {
          if (std::isnan(expected)) expected = 0.0f;
          // Infinities land on the ends of the float range first. With the unit clamp, +infinity
          // goes to FLT_MAX and then 1, -infinity to -FLT_MAX and then 0, and 7 to 1; without it,
          // 7 stays 7.
          expected = std::fmin(std::fmax(expected, -FLT_MAX), FLT_MAX);
          if (clamp_unit) expected = std::fmin(std::fmax(expected, 0.0f), 1.0f);
        }
        // Clamping may give either zero for -0; everything else comes back bit for bit.
        if (clamp_unit && expected == 0.0f) {
          EXPECT_EQ(out[i], 0.0f) << "float " << i << " of " << input[i];
        } else {
          EXPECT_EQ(bits(out[i]), bits(expected)) << "float " << i << " of " << input[i];
        }
      }
    }
  }
}

}  // namespace
}  // namespace velumbra
