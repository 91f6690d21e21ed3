// Render windows smaller than the frame: the plug-in writes the pixels inside the window it is
// given and leaves every other pixel of the output image as the host had it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ofx/plugin/tests/plugin_host.h"

namespace velumbra::ofx::testing {
namespace {

// What the host fills the output with before the plug-in writes: no render produces it.
constexpr float unwritten = -7.0f;

// Each case runs through all three tests below, so the four cases make twelve tests. The copy
// cases turn grain off and can be compared with the source bit for bit.
struct WindowCase {
  const char* name;
  RenderMode mode;
  bool grain;
};

class WindowTest : public PluginHostTest, public ::testing::WithParamInterface<WindowCase> {
 protected:
  static void SetUpTestSuite() { start(VELUMBRA_PLUGIN_BUNDLE); }

  // A skip or a failed ASSERT here keeps the test body from running, so the tests use `instance_`
  // without a null check. The amount is 100 in the copy cases too, which leaves `grainEnabled` as
  // the one setting that differs.
  void SetUp() override {
    PluginHostTest::SetUp();
    if (GetParam().mode == RenderMode::opencl && !host_renders_opencl()) GTEST_SKIP() << "the host has no OpenCL render";
    instance_ = make_instance();
    ASSERT_TRUE(instance_);
    set(*instance_, {{"grainEnabled", GetParam().grain ? "true" : "false"}, {"grainAmount", "100"}});
  }

  // A failed render is recorded without ending the test, and the caller gets a default Frame.
  Frame render(const Frame& source, const host::RenderWindow& window) {
    auto result = instance_->render(source, {0, GetParam().mode}, window);
    EXPECT_TRUE(result) << result.error().message() << "\n" << messages();
    return result ? std::move(*result) : Frame();
  }

  // Whether every channel of the rows [y1, y2) is `unwritten` (want true) or a rendered value.
  static void expect_rows(const Frame& frame, int y1, int y2, bool want_unwritten) {
    // Wrong channels are counted and reported once, since a bad 48 by 16 window alone would
    // otherwise give 3072 failures.
    int wrong = 0;
    for (int y = y1; y < y2; ++y)
      for (int x = 0; x < frame.width; ++x)
        for (int c = 0; c < 4; ++c) {
          const float v = frame.at(x, y)[c];
          // -7 is exact in float, so plain comparison is enough. NaN differs from it and would
          // pass as rendered without the isfinite test.
          wrong += want_unwritten ? v != unwritten : (v == unwritten || !std::isfinite(v));
        }
    EXPECT_EQ(wrong, 0) << "rows " << y1 << " to " << y2 << (want_unwritten ? " were written" : " were not written");
  }

  std::unique_ptr<host::Instance> instance_;
};

TEST_P(WindowTest, WindowOfTheLowerHalfLeavesTheUpperHalfUntouched) {
  const Frame source = gradient(48, 32);
  // The upper bounds are exclusive: y2 = 16 puts rows 0 to 15 inside the window, and row 16 is the
  // first that must keep the fill.
  const Frame output = render(source, {.window = OfxRectI{0, 0, 48, 16}, .fill = unwritten});
  ASSERT_EQ(output.height, 32);
  expect_rows(output, 0, 16, false);
  expect_rows(output, 16, 32, true);
  if (!GetParam().grain) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 48; ++x)
        for (int c = 0; c < 4; ++c) ASSERT_EQ(output.at(x, y)[c], source.at(x, y)[c]) << x << "," << y;
  }
  EXPECT_EQ(messages(), "");
}

TEST_P(WindowTest, WindowOfTheFrameWritesEveryPixelAsWithoutOne) {
  const Frame source = gradient(40, 24);
  const Frame output = render(source, {.window = OfxRectI{0, 0, 40, 24}, .fill = unwritten});
  expect_rows(output, 0, 24, false);
  if (!GetParam().grain) {
    EXPECT_EQ(output.pixels, source.pixels);
  }
  EXPECT_EQ(messages(), "");
}

TEST_P(WindowTest, FourConcurrentStripsWriteEveryPixel) {
  const Frame source = gradient(64, 40);
  // A row missed at a seam between strips still holds -7 and is counted. A strip written at the
  // wrong offset passes that check, and the comparison with the source catches it in the copy
  // cases.
  const Frame output = render(source, {.strips = 4, .fill = unwritten});
  expect_rows(output, 0, 40, false);
  if (!GetParam().grain) {
    EXPECT_EQ(output.pixels, source.pixels);
  }
  EXPECT_EQ(messages(), "");
}

// The last argument turns the case name into the test name suffix, so names must be unique and
// free of spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Windows, WindowTest,
                         ::testing::Values(WindowCase{"CpuCopy", RenderMode::cpu, false},
                                           WindowCase{"CpuGrain", RenderMode::cpu, true},
                                           WindowCase{"OpenClCopy", RenderMode::opencl, false},
                                           WindowCase{"OpenClGrain", RenderMode::opencl, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velumbra::ofx::testing
