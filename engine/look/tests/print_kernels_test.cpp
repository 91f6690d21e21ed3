// The print, colour head, saturation and expand kernels on the OpenCL device against what they
// must do to light: properties first (a stop doubles, grey stays grey), then a CPU reference in
// double precision over frames of awkward colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/look/print_kernels.h"
#include "engine/look/tests/look_test_support.h"

namespace velumbra {
namespace {

using testing::awkward_colours;
using testing::flatten;
using testing::luminance;
using testing::render;
using testing::render_awkward;
using testing::Rgba;
using testing::texel;

constexpr double kFloor = 1.0 / 4096;  // the kernels' density floor
constexpr double kGrey = 0.18;

// Compares a rendered frame with a CPU reference texel by texel; alpha must be untouched.
void expect_matches(const std::vector<float>& out, const std::vector<Rgba>& in,
                    const std::function<Rgba(const Rgba&)>& reference, double tolerance = 2e-4) {
  ASSERT_EQ(out.size(), in.size() * 4);
  for (size_t i = 0; i < in.size(); ++i) {
    const Rgba expected = reference(in[i]), got = texel(out, i);
    for (int c = 0; c < 3; ++c) {
      // Relative, with an absolute part for results near 0 that come out of larger values.
      EXPECT_NEAR(got[c], expected[c], tolerance * (std::fabs(double(expected[c])) + 0.01))
          << "texel " << i << " channel " << c;
    }
    EXPECT_EQ(got[3], in[i][3]) << "alpha of texel " << i;
  }
}

// A curve in log2 space applied as the kernels do: exact above the floor, the floor's gain below.
double log_curve(double v, const std::function<double(double)>& curve) {
  const double l = std::log2(std::max(v, kFloor));
  return v * std::exp2(curve(l) - l);
}

Rgba print_reference(Rgba c, const State::Print& print) {
  const double gain = std::exp2(print.exposure);
  const double gamma = std::exp2(print.tonal_contrast.get_normalized_value());
  const double k = 1 + print.color_density.get_normalized_value();
  const double half_range = 0.5 * print.print_density * std::log2(10.0);
  const double pivot = std::log2(kGrey);
  // The characteristic curve: gamma about grey, bent into the print's range by the limiter.
  double v[3];
  for (int i = 0; i < 3; ++i) {
    v[i] = log_curve(c[i] * gain, [&](double l) {
      const double stops = gamma * (l - pivot);
      return pivot + (print.print_film_emulation ? half_range * std::tanh(stops / half_range) : stops);
    });
  }
  // Colour density: dye differences scaled by k about the texel's neutral, luminance kept.
  double at[3], scaled[3];
  for (int i = 0; i < 3; ++i) at[i] = std::max(v[i], kFloor);
  const double neutral = 0.2126 * at[0] + 0.7152 * at[1] + 0.0722 * at[2];
  for (int i = 0; i < 3; ++i) scaled[i] = std::pow(at[i] / neutral, k);
  const double scaled_luma = 0.2126 * scaled[0] + 0.7152 * scaled[1] + 0.0722 * scaled[2];
  for (int i = 0; i < 3; ++i) c[i] = float(v[i] / at[i] * scaled[i] * neutral / scaled_luma);
  return c;
}

TEST(FilmPrint, ExposureIsStopsOfLight) {
  const std::vector<Rgba> in = awkward_colours();
  for (float stops : {1.0f, -1.0f, 2.5f}) {
    State state;
    state.print.exposure = stops;
    expect_matches(render_awkward<FilmPrintKernel>(state, true), in, [&](Rgba c) {
      for (int i = 0; i < 3; ++i) c[i] *= std::exp2(stops);
      return c;
    }, 1e-6);
  }
}

TEST(FilmPrint, TonalContrastPivotsOnMidGreyWithoutClamping) {
  State state;
  state.print.tonal_contrast.value = 50;  // gamma exp2(0.5)
  const std::vector<float> grey_ramp = {0.18f, 0.18f, 0.18f, 1.0f, 0.36f, 0.72f, 1.44f, 1.0f,
                                        0.09f, 0.045f, 0.0225f, 1.0f, 5.76f, 11.52f, 23.04f, 1.0f};
  const std::vector<float> out = render<FilmPrintKernel>(state, grey_ramp, 4, 1);
  const double gamma = std::sqrt(2.0);
  EXPECT_NEAR(out[0], 0.18, 1e-6);  // the pivot
  for (size_t i = 4; i < grey_ramp.size(); ++i) {
    if (i % 4 == 3) continue;
    const double stops = std::log2(grey_ramp[i] / kGrey);
    EXPECT_NEAR(std::log2(out[i] / kGrey), gamma * stops, 1e-4) << grey_ramp[i];
  }
  EXPECT_GT(out[14], 23.04f * 2);  // highlights steepen, far above 1
}

TEST(FilmPrint, ColorDensityScalesDyeDifferencesAtConstantLuminance) {
  const std::vector<Rgba> in = awkward_colours();
  State state;
  state.print.color_density.value = -100;  // no dye differences left: the luminance grey
  std::vector<float> out = render_awkward<FilmPrintKernel>(state, false);
  for (size_t i = 0; i < in.size(); ++i) {
    if (*std::min_element(in[i].begin(), in[i].begin() + 3) < kFloor) continue;  // floor texels
    const Rgba c = texel(out, i);
    EXPECT_NEAR(c[0], luminance(in[i]), 1e-4 * luminance(in[i])) << i;
    EXPECT_NEAR(c[1], c[0], 1e-6 * c[0]) << i;
    EXPECT_NEAR(c[2], c[0], 1e-6 * c[0]) << i;
  }

  state.print.color_density.value = 60;  // denser dyes: more colourful, same luminance
  out = render_awkward<FilmPrintKernel>(state, false);
  const Rgba orange = in[9], denser = texel(out, 9);
  EXPECT_NEAR(luminance(denser), luminance(orange), 1e-5);
  EXPECT_GT(denser[0] / denser[2], orange[0] / orange[2]);
  expect_matches(out, in, [&](const Rgba& c) { return print_reference(c, state.print); });
}

TEST(FilmPrint, RangeLimiterRollsOffIntoThePrintDensity) {
  // A grey ramp from 14 stops under to 12 stops over mid grey.
  std::vector<float> ramp;
  for (int stop = -14; stop <= 12; ++stop) {
    const float v = float(kGrey * std::exp2(stop));
    ramp.insert(ramp.end(), {v, v, v, 1.0f});
  }
  const size_t n = ramp.size() / 4;
  State state;
  state.print.print_film_emulation = true;
  const std::vector<float> out = render<FilmPrintKernel>(state, ramp, n, 1);
  state.print.print_density = 2;
  const std::vector<float> thin = render<FilmPrintKernel>(state, ramp, n, 1);

  const double half_range = 0.5 * 4 * std::log2(10.0);  // stops each side of grey for density 4
  for (size_t i = 0; i < n; ++i) {
    const double stops = int(i) - 14;
    if (i > 0) {
      EXPECT_GT(out[4 * i], out[4 * (i - 1)]) << "monotonic at " << stops;
    }
    // Inside the print's range above the density floor; below it the toe runs on linearly to 0.
    if (ramp[4 * i] >= kFloor) {
      EXPECT_LT(std::fabs(std::log2(out[4 * i] / kGrey)), half_range) << stops;
    }
    EXPECT_LE(std::fabs(std::log2(thin[4 * i] / kGrey)), std::fabs(std::log2(out[4 * i] / kGrey)) + 1e-5)
        << "a thinner print compresses more at " << stops;
  }
  EXPECT_NEAR(out[4 * 14], kGrey, 1e-6);     // mid grey stays
  EXPECT_NEAR(out[4 * 15], 2 * kGrey, 0.01);  // a stop over barely moves: slope 1 at grey
  EXPECT_GT(out[4 * 26], 5.0f);               // 12 stops over: rolled off, yet far above 1
  EXPECT_LT(out[4 * 26], ramp[4 * 26] / 10);
}

TEST(FilmPrint, AllStepsTogetherFollowTheReference) {
  State state;
  state.print.exposure = 0.75f;
  state.print.tonal_contrast.value = -30;
  state.print.color_density.value = 35;
  state.print.print_film_emulation = true;
  state.print.print_density = 3.2f;
  expect_matches(render_awkward<FilmPrintKernel>(state, true), awkward_colours(),
                 [&](const Rgba& c) { return print_reference(c, state.print); });
}

Rgba color_head_reference(Rgba c, const State::ColorHead& head) {
  // Cyan absorbs red, magenta green, yellow blue; a filter value of 1 is density 0.5.
  const double filters[3] = {std::pow(10.0, -0.5 * head.cyan.get_normalized_value()),
                             std::pow(10.0, -0.5 * head.magenta.get_normalized_value()),
                             std::pow(10.0, -0.5 * head.yellow.get_normalized_value())};
  const double before = luminance(c);
  double filtered[3];
  for (int i = 0; i < 3; ++i) filtered[i] = c[i] * filters[i];
  const double after = 0.2126 * filtered[0] + 0.7152 * filtered[1] + 0.0722 * filtered[2];
  double gain = 1 / (0.2126 * filters[0] + 0.7152 * filters[1] + 0.0722 * filters[2]);
  if (head.preserve_density && before > 0 && after > 0) {
    gain = std::clamp(before / after, 1 / *std::max_element(filters, filters + 3),
                      1 / *std::min_element(filters, filters + 3));
  }
  gain = std::pow(gain, head.preserve_exposure.get_normalized_value());
  const double opacity = head.blending.opacity.get_normalized_value();
  for (int i = 0; i < 3; ++i) c[i] = float(c[i] + opacity * (filtered[i] * gain - c[i]));
  return c;
}

TEST(ColorHead, EachFilterTakesAwayItsComplementaryChannel) {
  const std::vector<float> white = {1, 1, 1, 1};
  for (auto [filter, channel] : {std::pair{&State::ColorHead::cyan, 0}, {&State::ColorHead::magenta, 1},
                                 {&State::ColorHead::yellow, 2}}) {
    for (float value : {50.0f, -25.0f}) {
      State state;
      state.print.color_head.preserve_exposure.value = 0;
      (state.print.color_head.*filter).value = value;
      const std::vector<float> out = render<ColorHeadKernel>(state, white, 1, 1);
      const double density = 0.5 * value / 50;  // slider end: density 0.5
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(out[c], c == channel ? std::pow(10.0, -density) : 1.0, 1e-5)
            << "filter on channel " << channel << " at " << value << ", channel " << c;
      }
    }
  }
}

TEST(ColorHead, ExposurePreservationKeepsGreysOrEveryTexel) {
  const std::vector<Rgba> in = awkward_colours();
  State state;
  State::ColorHead& head = state.print.color_head;
  head.yellow.value = 30;
  head.magenta.value = -15;
  head.cyan.value = 10;
  // Mode 0: a neutral grey keeps its luminance, every texel gets that same gain.
  std::vector<float> out = render_awkward<ColorHeadKernel>(state, false);
  EXPECT_NEAR(luminance(texel(out, 2)), luminance(in[2]), 1e-6);
  EXPECT_NEAR(luminance(texel(out, 3)), 1.0, 1e-5);
  expect_matches(out, in, [&](const Rgba& c) { return color_head_reference(c, head); });

  // Mode 2: every texel of positive luminance keeps its own.
  head.preserve_density = true;
  out = render_awkward<ColorHeadKernel>(state, false);
  for (size_t i = 0; i < in.size(); ++i) {
    if (luminance(in[i]) > 0) {
      EXPECT_NEAR(luminance(texel(out, i)), luminance(in[i]), 1e-5 * luminance(in[i])) << i;
    }
  }
  expect_matches(out, in, [&](const Rgba& c) { return color_head_reference(c, head); });

  // Partial preservation and opacity.
  head.preserve_density = false;
  head.preserve_exposure.value = 40;
  head.blending.opacity.value = 65;
  expect_matches(render_awkward<ColorHeadKernel>(state, true), in,
                 [&](const Rgba& c) { return color_head_reference(c, head); });
}

TEST(FilmSaturation, ZeroGivesTheLuminanceGreyAndLuminanceIsKept) {
  const std::vector<Rgba> in = awkward_colours();
  for (float value : {0.0f, 45.0f}) {
    State state;
    state.print.saturation.value = value;
    const double s = value / 100;
    expect_matches(render_awkward<FilmSaturationKernel>(state, true), in, [&](Rgba c) {
      const double grey = luminance(c);
      for (int i = 0; i < 3; ++i) c[i] = float(grey + s * (c[i] - grey));
      return c;
    }, 1e-5);
  }
}

TEST(FilmSaturation, VibranceSparesSaturatedColours) {
  // The host always hands vibrance 0; the kernel's own argument, bound directly.
  const std::vector<float> texels = {1.0f, 0.0f, 0.0f, 1.0f, 0.5f, 0.25f, 0.25f, 1.0f, 0.3f, 0.3f, 0.3f, 1.0f};
  auto source = testing::make_texture(3, 1, 1, texels);
  auto destination = testing::make_texture(3, 1);
  Kernel kernel(testing::queue(), "kernel_film_saturation", source, destination, true, testing::kernel_library());
  kernel.setup_callback = [](CommandEncoder& encoder) {
    encoder.set(1.0f, 2);  // full vibrance
    encoder.set(0.0f, 3);  // saturation 0
    return CommandEncoder::Size{};
  };
  kernel.process();
  const std::vector<float> out = testing::read(destination);
  EXPECT_EQ(texel(out, 0), (Rgba{1.0f, 0.0f, 0.0f, 1.0f}));  // fully saturated: untouched
  const Rgba half = texel(out, 1);                            // half saturated: half way to grey
  const double grey = luminance({0.5f, 0.25f, 0.25f, 1.0f});
  EXPECT_NEAR(half[0], grey + 0.5 * (0.5 - grey), 1e-6);
  EXPECT_NEAR(texel(out, 2)[0], 0.3f, 1e-7);  // greys stay
}

TEST(FilmExpand, StretchesBlackToWhiteWithoutClamping) {
  const std::vector<Rgba> in = awkward_colours();
  State state;
  state.expand.blacks.value = 10;
  state.expand.whites.value = 90;
  expect_matches(render_awkward<FilmExpandKernel>(state, true), in, [](Rgba c) {
    for (int i = 0; i < 3; ++i) c[i] = float((c[i] - 0.1) / 0.8);
    return c;
  }, 1e-6);

  // Luma: the luminance is stretched and its change added, so chroma differences are kept.
  state.expand.value = {VLBR_BlendingModeLuma, 1.0f};
  expect_matches(render_awkward<FilmExpandKernel>(state, false), in, [](Rgba c) {
    const double luma = luminance(c), change = (luma - 0.1) / 0.8 - luma;
    for (int i = 0; i < 3; ++i) c[i] = float(c[i] + change);
    return c;
  }, 1e-5);

  // Impact mixes with the frame as it came; whites above 1 pull highlights down, unclamped.
  state.expand = {};
  state.expand.whites.value = 120;
  state.expand.value.impact = 0.5f;
  expect_matches(render_awkward<FilmExpandKernel>(state, false), in, [](Rgba c) {
    for (int i = 0; i < 3; ++i) c[i] = float(c[i] + 0.5 * (c[i] / 1.2 - c[i]));
    return c;
  }, 1e-6);
}

TEST(FilmExpand, BlackPointAtOrPastTheWhitePointStaysFinite) {
  // 30 / 30 is reachable with the sliders; 40 / 20 only from a preset.
  for (auto [blacks, whites] : {std::pair{30.0f, 30.0f}, {40.0f, 20.0f}}) {
    for (auto mode : {VLBR_BlendingModeNormal, VLBR_BlendingModeLuma}) {
      State state;
      state.expand.blacks.value = blacks;
      state.expand.whites.value = whites;
      state.expand.value.mode = mode;
      const std::vector<float> out = render_awkward<FilmExpandKernel>(state, false);
      for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out[i])) << blacks << "/" << whites << " mode " << mode << " value " << i;
      }
      // A steep stretch, not an inversion: above the black point is brighter than below.
      const Rgba white = texel(out, 3), black = texel(out, 0);
      EXPECT_GT(white[1], 1.0f);
      EXPECT_LT(black[1], 0.0f);
    }
  }
}

}  // namespace
}  // namespace velumbra
