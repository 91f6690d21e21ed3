// The chromatic-aberration reduction: its working sizes, the order and arguments of its
// sub-passes, and on the device what it does to fringed edges and to everything else.

#include "engine/ca/ca_reduction_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/ca/tests/stage_test_support.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::grid;
using testing::kernel_library;
using testing::make_texture;
using testing::one;
using testing::queue;
using testing::read;

// The details control keeps its default, which gives a blur radius of 3; the sub-pass test below
// depends on that as well as on the amount of 50 normalising to 0.5.
State ca_state(float amount = 50, float basic_size = 720) {
  State state;
  state.input.ca_reduction.enabled = true;
  state.input.ca_reduction.amount.value = amount;
  state.input.ca_reduction.basic_size = basic_size;
  return state;
}

TEST(CAReductionHost, ReducedSizeFollowsTheHeightAndNeverVanishes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    size_t width, height;
    float basic_size;
    size_t reduced_width, reduced_height;
  };
  // The width follows the height's scale and is cut down to a whole number: 2048 x 720 / 858 is
  // 1718.6 and becomes 1718. Both sides stay at 1 or more, and a frame with fewer lines than
  // basic_size keeps its size.
  const Case cases[] = {
      {1920, 1080, 720, 1280, 720}, {3840, 2160, 720, 1280, 720}, {7680, 4320, 720, 1280, 720},
      {4096, 2160, 720, 1365, 720}, {2048, 858, 720, 1718, 720},  {1280, 720, 720, 1280, 720},
      {640, 360, 720, 640, 360},    // never enlarged
      {640, 360, 0, 1, 1},          // a preset's 0 or below would make an empty texture
      {640, 360, -5, 1, 1},         {640, 360, nan, 640, 360},  // NaN keeps the full size
      {4000, 10, 1, 400, 1},
  };
  for (const Case& c : cases) {
    TextureDesc source = TextureDesc::rgba32float(c.width, c.height);
    source.label = "frame";
    const TextureDesc reduced = ResampleKernel::reduced_desc(source, c.basic_size);
    EXPECT_EQ(reduced.width, c.reduced_width) << c.width << "x" << c.height << " at " << c.basic_size;
    EXPECT_EQ(reduced.height, c.reduced_height) << c.width << "x" << c.height << " at " << c.basic_size;
    EXPECT_EQ(reduced.label, "frame");
    EXPECT_EQ(reduced.pixel_format, source.pixel_format);
  }
}

TEST(CAReductionHost, SubPassesRunInOrderWithTheirArguments) {
  const auto source = make_texture(40, 20), output = make_texture(40, 20);
  // Built without textures and given them afterwards, so the run also shows that the intermediates
  // are made in process() and need not exist after construction.
  CAReductionKernel stage(queue(), ca_state(50, 10), nullptr, nullptr, true, kernel_library());
  stage.set_source(source);
  stage.set_destination(output);
  DispatchRecorder recorder;
  stage.process();

  // The dilation and the saturation average each appear twice because one iteration of either
  // takes two dispatches.
  EXPECT_TRUE(testing::runs_in_order(recorder, {"kernel_bilinear", "image_to_channels", "channels_to_image",
                                               "kernel_convolve2_line", "kernel_derivative_edges",
                                               "kernel_convolve2_line", "kernel_ca_reduction_overlay",
                                               "kernel_dilate", "kernel_dilate", "kernel_saturation_average",
                                               "kernel_saturation_average",
                                               "kernel_ca_reduction"}));
  const auto& reduce = recorder.dispatches().front();
  EXPECT_EQ(reduce.function, "kernel_bilinear");
  EXPECT_TRUE(reduce.binds(0, source));
  EXPECT_EQ(reduce.grid, grid(20, 10));
  // The reduced texture is taken from the recorded binding, since the stage's own pointer is
  // private and already reset when process() returns. The later checks use it to prove that the
  // overlay and the correction work on this same texture.
  const auto reduced = reduce.at(1).texture;

  const auto& overlay = one(recorder, "kernel_ca_reduction_overlay");
  EXPECT_TRUE(overlay.binds(0, reduced));
  EXPECT_TRUE(overlay.binds(2, overlay.at(1).texture));  // the edge texture, read and written
  EXPECT_EQ(overlay.value<float>(4), 0.5f);
  // The default radius of 3 times 0.25.
  EXPECT_EQ(overlay.value<float>(5), 0.75f);
  EXPECT_EQ(overlay.grid, grid(20, 10));

  for (const auto* dilate : testing::named(recorder, "kernel_dilate")) {
    EXPECT_EQ(dilate->value<int>(2), 1);
    EXPECT_EQ(dilate->library_path, "") << "the installed library";
    EXPECT_FALSE(dilate->waits);
  }
  // Radius 3 leads to ceil(1.5) + 1 = 3, here well within the 20 x 10 reduced texture.
  for (const auto* average : testing::named(recorder, "kernel_saturation_average"))
    EXPECT_EQ(average->value<int>(2), 3);

  const auto& correct = one(recorder, "kernel_ca_reduction");
  EXPECT_TRUE(correct.binds(0, source));
  EXPECT_TRUE(correct.binds(1, output));
  EXPECT_TRUE(correct.binds(2, overlay.at(1).texture));
  EXPECT_TRUE(correct.binds(3, reduced));
  EXPECT_EQ(correct.grid, grid(40, 20));
  // alloc_textures() points the resampling pass at the reduced texture, and this must not show in
  // the destination that callers see.
  EXPECT_EQ(stage.get_destination(), output);
}

// The radius is 0.06 per unit of details and is not clamped, while the average's size is. Details
// of 10 give a radius of 0.6 and ceil(0.3) + 1 = 2; 1e9 is held to 64, the longer side of the
// texture; -300 gives ceil(-9) + 1 = -8, which becomes 0, as does NaN.
TEST(CAReductionHost, DetailsSetTheBlurTheMaskAndTheAverage) {
  struct Case {
    float details, radius, overlay;
    size_t size;
  };
  const TextureDesc reduced = TextureDesc::rgba32float(64, 36);
  for (const Case& c : {Case{50, 3.0f, 0.75f, 3}, Case{0, 0.0f, 0.0f, 1}, Case{100, 6.0f, 1.5f, 4},
                        Case{10, 0.6f, 0.15f, 2}, Case{1e9f, 6e7f, 1.5e7f, 64},  // held to the texture
                        Case{-300, -18.0f, -4.5f, 0}, Case{std::nanf(""), std::nanf(""), std::nanf(""), 0}}) {
    State state = ca_state();
    state.input.ca_reduction.details.value = c.details;
    // No textures are needed, because the three getters depend only on the state and on the
    // descriptor passed in.
    const CAReductionKernel stage(queue(), state, nullptr, nullptr, true, kernel_library());
    EXPECT_EQ(stage.get_saturation_size(reduced), c.size) << c.details;
    // NaN compares unequal to itself, so the float checks below would fail; for this case only the
    // size is checked.
    if (std::isnan(c.details)) continue;
    EXPECT_FLOAT_EQ(stage.get_blur_radius(), c.radius) << c.details;
    EXPECT_FLOAT_EQ(stage.get_overlay_details(), c.overlay) << c.details;
  }
}

TEST(CAReductionHost, WithoutTexturesItSaysWhichPass) {
  CAReductionKernel stage(queue(), ca_state(), nullptr, nullptr, true, kernel_library());
  EXPECT_EQ(stage.make_resample_texture(), nullptr);
  EXPECT_EQ(stage.make_resample_desc().width, 0u);
  try {
    stage.process();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("CAReductionKernel"), std::string::npos) << e.what();
  }
  // With a source but still no destination the stage must throw as well.
  stage.set_source(make_texture(8, 8));
  EXPECT_THROW(stage.process(), std::runtime_error);
}

// ---- on the device ----

constexpr size_t kEdgeWidth = 32, kEdgeHeight = 8, kEdgeAt = 16;

// A black/white edge at column 16 whose red is shifted 2 texels right and blue 2 left: blue and
// cyan fringes, two columns each.
std::vector<float> fringed_edge() {
  std::vector<float> texels;
  for (size_t y = 0; y < kEdgeHeight; ++y)
    for (size_t x = 0; x < kEdgeWidth; ++x) {
      // Gives 1 from column 16 + shift onwards. Column 14 is therefore (0, 0, 1), column 16 is (0,
      // 1, 1) and column 18 is the first white one.
      const auto lit = [&](int shift) { return float(int(x) >= int(kEdgeAt) + shift); };
      texels.insert(texels.end(), {lit(2), lit(0), lit(-2), 1.0f});
    }
  return texels;
}

// The sum catches faint colour spread over many columns, which the width with its threshold would
// miss.
struct Fringe {
  double summed_chroma = 0;
  int width = 0;  // columns whose chroma is above 10% of the step
};

Fringe measure_fringe(const std::vector<float>& texels) {
  Fringe fringe;
  // The rows of the test picture are all alike, so one from the middle stands for the whole.
  const size_t row = kEdgeHeight / 2;
  for (size_t x = 0; x < kEdgeWidth; ++x) {
    const double c = testing::chroma(testing::texel(texels, row * kEdgeWidth + x));
    fringe.summed_chroma += c;
    if (c > 0.1) ++fringe.width;
  }
  return fringe;
}

TEST(CAReduction, AmountRemovesTheFringeOfAnEdge) {
  const auto in = fringed_edge();
  const Fringe before = measure_fringe(in);
  // Columns 14 to 17 carry colour. The check guards the final comparison, which would mean little
  // if the input had no fringe to halve.
  ASSERT_EQ(before.width, 4);
  double previous = before.summed_chroma;
  Fringe last;
  // Each amount starts again from the untouched input, and its remaining chroma must be strictly
  // below that of the amount before, the first being held against the input itself.
  for (float amount : {25.0f, 60.0f, 100.0f}) {
    last = measure_fringe(testing::render<CAReductionKernel>(ca_state(amount), in, kEdgeWidth, kEdgeHeight));
    EXPECT_LT(last.summed_chroma, previous) << "amount " << amount;
    previous = last.summed_chroma;
  }
  EXPECT_LE(last.width, before.width / 2);
}

// The coloured square covers texels 8 to 31 and only 16 to 23 are compared. The inset leaves out
// the rim, where the mask is set and the neutral surround may pull the colour towards grey.
TEST(CAReduction, AFlatColourKeepsItsColourInsideItsBorder) {
  constexpr size_t size = 40, border = 8, inset = 8;
  std::vector<float> in;
  for (size_t y = 0; y < size; ++y)
    for (size_t x = 0; x < size; ++x) {
      const bool inside = x >= border && x < size - border && y >= border && y < size - border;
      in.insert(in.end(), {inside ? 0.8f : 0.2f, inside ? 0.1f : 0.2f, inside ? 0.05f : 0.2f, 1.0f});
    }
  const auto out = testing::render<CAReductionKernel>(ca_state(100), in, size, size);
  for (size_t y = border + inset; y < size - border - inset; ++y)
    for (size_t x = border + inset; x < size - border - inset; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_NEAR(out[4 * (y * size + x) + c], in[4 * (y * size + x) + c], 0.005) << x << "," << y;
}

// A mask of 0 makes the correction copy the texel, so the comparison is exact, with no tolerance.
// A basic_size of 4 halves the 32 x 8 frame, which shows that nothing of the reduced copy leaks
// into the output; the in-place runs use one texture as source and destination.
TEST(CAReduction, AmountZeroIsAnExactCopyAlsoWhenReduced) {
  for (bool in_place : {false, true}) {
    const auto in = fringed_edge();
    EXPECT_EQ(testing::render<CAReductionKernel>(ca_state(0, 4), in, kEdgeWidth, kEdgeHeight, in_place), in);
    const auto awkward = testing::flatten(testing::awkward_colours());
    EXPECT_EQ(testing::render_awkward<CAReductionKernel>(ca_state(0), in_place), awkward);
  }
}

// Covers controls far outside their range, NaN in all three at once, and a basic_size of 0 or
// below, which shrinks the working copy to a single texel.
TEST(CAReduction, AwkwardColoursAndExtremeControlsStayFinite) {
  struct Setting {
    float amount, details, basic_size;
  };
  for (const Setting s : {Setting{50, 50, 720}, Setting{100, 0, 720}, Setting{100, 100, 2}, Setting{0, 100, 720},
                          Setting{1e6f, -1e6f, 0}, Setting{100, 1e9f, -3}, Setting{std::nanf(""), std::nanf(""), std::nanf("")}}) {
    State state = ca_state(s.amount, s.basic_size);
    state.input.ca_reduction.details.value = s.details;
    const auto out = testing::render_awkward<CAReductionKernel>(state, true);
    EXPECT_TRUE(testing::all_finite(out)) << s.amount << " " << s.details << " " << s.basic_size;
    // Alpha has to come through unchanged whatever the settings are, hence the exact comparison
    // for the twelve texels.
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(out[4 * i + 3], testing::awkward_colours()[i][3]) << "alpha";
  }
}

}  // namespace
}  // namespace velumbra
