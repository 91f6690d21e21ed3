// Halation, bloom and their mixer on the device: exact copies when off, glow only from
// highlights, the halo's colour and width, steadiness under reduction, mask views, and finite
// output for awkward input at any setting.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

#include "engine/ca/tests/stage_test_support.h"
#include "engine/light/film_bloom_kernel.h"
#include "engine/light/halation_bloom_mixer.h"
#include "engine/light/halation_kernel.h"

namespace velumbra {
namespace {

using testing::Rgba;
using testing::render;
using testing::texel;

// Frames of 96 x 96 worked at 48 lines: every stage runs reduced by 2.
constexpr size_t kSize = 96;
constexpr float kWorking = 48;

// Both working sizes are set whichever stage is on, so switching a stage later does not change the
// reduction.
State light_state(bool halation, bool bloom) {
  State state;
  state.halation.enabled = halation;
  state.bloom.enabled = bloom;
  state.halation.basic_size = state.bloom.basic_size = kWorking;
  return state;
}

// A white point light of 50 on black at texel (x, y).
std::vector<float> point_light(size_t x, size_t y) {
  std::vector<float> texels = testing::flat_frame(kSize, kSize, {0, 0, 0, 1});
  std::fill_n(texels.begin() + 4 * (y * kSize + x), 3, 50.0f);
  return texels;
}

// Output minus input for each texel, row by row. The differences are signed, which lets a test see
// light being taken away, and out must hold at least as many texels as in.
std::vector<Rgba> added_light(const std::vector<float>& out, const std::vector<float>& in) {
  std::vector<Rgba> added;
  for (size_t i = 0; i < in.size() / 4; ++i) {
    const Rgba o = texel(out, i), s = texel(in, i);
    added.push_back({o[0] - s[0], o[1] - s[1], o[2] - s[2], o[3] - s[3]});
  }
  return added;
}

double total(const std::vector<Rgba>& added, int channel) {
  return std::accumulate(added.begin(), added.end(), 0.0, [&](double sum, const Rgba& c) { return sum + c[channel]; });
}

// The distance from (x, y) within which 90% of the added light (all channels) lies.
double radius_of_90_percent(const std::vector<Rgba>& added, size_t x, size_t y) {
  std::vector<std::pair<double, double>> rings;  // distance, light
  double all = 0;
  for (size_t i = 0; i < added.size(); ++i) {
    const double light = added[i][0] + added[i][1] + added[i][2];
    // Texel i sits at column i % 96 and row i / 96, so i = 4656 is (48, 48) at distance 0. The
    // casts come first because size_t differences would wrap for texels left of or above the
    // light.
    rings.emplace_back(std::hypot(double(i % kSize) - x, double(i / kSize) - y), light);
    all += light;
  }
  std::sort(rings.begin(), rings.end());
  // The sum grows outwards from (x, y). With no light added, the nearest texel already meets 0 >=
  // 0 and its distance is returned, so a width means something only when the added light is
  // positive overall.
  double sum = 0;
  for (const auto& [distance, light] : rings)
    if ((sum += light) >= 0.9 * all) return distance;
  return rings.back().first;
}

template <typename Stage>
std::vector<float> run(const State& state, const std::vector<float>& in, bool in_place = false) {
  return render<Stage>(state, in, kSize, kSize, in_place);
}

// A mixer with only one stage on, and the stage's own state for it alone.
State alone(State state) {
  // Only a stage that is switched off loses its include flag; a state with both on comes back
  // unchanged.
  if (!state.bloom.enabled) state.bloom.include = false;
  if (!state.halation.enabled) state.halation.include = false;
  return state;
}

// A stage can be idle in two ways: the single kernels stay enabled with their strength at 0, while
// the mixer has both stages disabled. EXPECT_EQ compares floats with ==, so there is no tolerance,
// and a NaN would fail even if copied through.
TEST(LightDevice, OffOrAtZeroStrengthEveryStageIsAnExactCopy) {
  const auto lit = point_light(40, 50);
  const auto awkward = testing::flatten(testing::awkward_colours());
  State halation = light_state(true, false), bloom = light_state(false, true), neither = light_state(false, false);
  halation.halation.opacity.value = 0;
  bloom.bloom.impact.value = 0;
  // A copy step that is left out goes unnoticed in place and shows only with a second texture, so
  // both ways are run.
  for (bool in_place : {false, true}) {
    SCOPED_TRACE(in_place ? "in place" : "into a second texture");
    EXPECT_EQ(run<HalationKernel>(halation, lit, in_place), lit);
    EXPECT_EQ(run<FilmBloomKernel>(bloom, lit, in_place), lit);
    EXPECT_EQ(run<HalationBloomMixer>(neither, lit, in_place), lit);
    EXPECT_EQ(testing::render_awkward<HalationKernel>(halation, in_place), awkward);
    EXPECT_EQ(testing::render_awkward<FilmBloomKernel>(bloom, in_place), awkward);
    EXPECT_EQ(testing::render_awkward<HalationBloomMixer>(neither, in_place), awkward);
  }
}

TEST(LightDevice, AFrameBelowTheThresholdIsLeftAlone) {
  std::vector<float> dim;
  for (size_t i = 0; i < kSize * kSize; ++i) {
    // Red climbs from 0 to 0.5 over 17 values while green falls, so no colour channel exceeds 0.5:
    // i = 8 gives 0.25 and 0.25, i = 16 gives 0.5 and 0. As 96 % 17 is 11, each row starts 11
    // values further on.
    const float v = 0.5f * float(i % 17) / 16.0f;
    dim.insert(dim.end(), {v, 0.5f - v, 0.25f, 1.0f});
  }
  // ASSERT_NEAR returns from the lambda alone, so a failing stage stops at its first bad float and
  // the later stages are still checked.
  const auto check = [&](const std::vector<float>& out, const char* stage) {
    for (size_t i = 0; i < dim.size(); ++i) ASSERT_NEAR(out[i], dim[i], 1e-6) << stage << " at " << i;
  };
  check(run<HalationKernel>(light_state(true, false), dim), "halation");
  check(run<FilmBloomKernel>(light_state(false, true), dim), "bloom");
  check(run<HalationBloomMixer>(light_state(true, true), dim), "mixer");
}

TEST(LightDevice, HalationIsRedOrangeAndTurnsYellowerWithHue) {
  const auto in = point_light(48, 48);
  double previous_ratio = 0;
  for (float hue : {25.0f, 50.0f, 100.0f}) {
    SCOPED_TRACE(hue);
    State state = light_state(true, false);
    state.halation.hue.value = hue;
    const auto added = added_light(run<HalationKernel>(state, in), in);
    const double peak = std::max_element(added.begin(), added.end(), [](auto& a, auto& b) { return a[0] < b[0]; })
                            ->at(0);
    int checked = 0;
    for (size_t i = 0; i < added.size(); ++i) {
      // Index 4656 is the light itself, and only the halo around it is judged. Below a thousandth
      // of the peak red, the strict order of the channels would rest on tiny differences.
      if (i == 48 * kSize + 48 || added[i][0] < 1e-3 * peak) continue;
      ++checked;
      ASSERT_GT(added[i][0], added[i][1]) << "texel " << i;
      ASSERT_GT(added[i][1], added[i][2]) << "texel " << i;
      ASSERT_GE(added[i][2], 0.0f) << "texel " << i;
    }
    // Without this, a halo too narrow or too faint would have its texels skipped above and pass
    // unchecked.
    EXPECT_GT(checked, 20);
    // Green is measured against red over the whole frame, so a change in overall strength cancels
    // out and only a shift towards yellow raises the ratio.
    const double ratio = total(added, 1) / total(added, 0);
    EXPECT_GT(ratio, previous_ratio);
    previous_ratio = ratio;
  }
}

TEST(LightDevice, HaloAndGlowWidenWithTheirDiffusion) {
  const auto in = point_light(48, 48);
  const auto widths = [&](const std::function<State(float)>& make, std::vector<float> settings) {
    std::vector<double> found;
    for (float s : settings) {
      const State state = make(s);
      const auto out = state.halation.enabled ? run<HalationKernel>(state, in) : run<FilmBloomKernel>(state, in);
      found.push_back(radius_of_90_percent(added_light(out, in), 48, 48));
    }
    return found;
  };
  const auto halo = widths(
      [](float v) {
        State state = light_state(true, false);
        state.halation.local_diffusion.value = v;
        return state;
      },
      {5, 15, 30});
  const auto glow = widths(
      [](float v) {
        State state = light_state(false, true);
        state.bloom.bloom.diffusion_amount.value = v;
        return state;
      },
      {5, 15, 30});
  // A control that stopped acting above 15 would give two equal widths and fail the strict
  // comparison.
  for (const auto* w : {&halo, &glow}) {
    EXPECT_LT((*w)[0], (*w)[1]);
    EXPECT_LT((*w)[1], (*w)[2]);
  }
}

// At a reduction by 2, columns 46 and 47 form one pair and 48 and 49 the next, so 47 and 48 fall
// on opposite halves of their pairs. A reduction that kept one texel of each pair would lose the
// light at one of the two columns, and the sums would differ by far more than 5%.
TEST(LightDevice, ALightMovedByOneTexelAddsTheSameLight) {
  for (bool halation : {true, false}) {
    SCOPED_TRACE(halation ? "halation" : "bloom");
    const State state = light_state(halation, !halation);
    const auto sum = [&](size_t x) {
      const auto in = point_light(x, 48);
      const auto out = halation ? run<HalationKernel>(state, in) : run<FilmBloomKernel>(state, in);
      const auto added = added_light(out, in);
      return total(added, 0) + total(added, 1) + total(added, 2);
    };
    const double here = sum(47), moved = sum(48);
    // Two sums of 0 would satisfy the comparison below, so there must be light first.
    EXPECT_GT(here, 0);
    EXPECT_NEAR(moved, here, 0.05 * here);
  }
}

// Each control moves its stage the way its name says, measured on a point light.
TEST(LightDevice, ControlsMoveTheLightTheirWay) {
  const auto in = point_light(48, 48);
  const auto added_by = [&](const State& state) {
    const auto out = state.halation.enabled ? run<HalationKernel>(state, in) : run<FilmBloomKernel>(state, in);
    return added_light(out, in);
  };
  const auto all = [](const std::vector<Rgba>& added) { return total(added, 0) + total(added, 1) + total(added, 2); };
  const auto halation = [](void (*edit)(State&)) {
    State state = light_state(true, false);
    edit(state);
    return state;
  };
  const auto base = added_by(light_state(true, false));
  EXPECT_GT(all(added_by(halation([](State& s) { s.halation.power.value = 90; }))), all(base)) << "Amplify";
  // Half the light at 40 fits a strength that is proportional to the control and stands at 80 by
  // default.
  EXPECT_NEAR(all(added_by(halation([](State& s) { s.halation.opacity.value = 40; }))), 0.5 * all(base),
              1e-4 * all(base))
      << "Impact";
  EXPECT_GT(radius_of_90_percent(added_by(halation([](State& s) { s.halation.global_diffusion.value = 90; })), 48, 48),
            radius_of_90_percent(base, 48, 48))
      << "Global Diffusion";
  State comp = light_state(true, false);
  comp.halation.blue_compensation.value = 100;
  const auto grey = testing::flat_frame(kSize, kSize, {0.3f, 0.3f, 0.3f, 1});
  auto lit_grey = grey;
  std::fill_n(lit_grey.begin() + 4 * (48 * kSize + 48), 3, 50.0f);
  const auto compensated = added_light(run<HalationKernel>(comp, lit_grey), lit_grey);
  // The light stands on grey so that there is blue around it to take away; the sum is negative
  // only if more blue is removed than added.
  EXPECT_LT(total(compensated, 2), 0) << "Blue Comp. takes blue away under the halo";

  // Bloom of a red light: red glow at Saturation 100, grey glow at 0.
  auto red = in;
  // Only the light's green and blue are cleared; the rest of the frame is already black, so red is
  // the sole colour present.
  red[4 * (48 * kSize + 48) + 1] = red[4 * (48 * kSize + 48) + 2] = 0;
  State coloured = light_state(false, true), grey_glow = coloured;
  grey_glow.bloom.saturation.value = 0;
  const auto tinted = added_light(run<FilmBloomKernel>(coloured, red), red);
  const auto neutral = added_light(run<FilmBloomKernel>(grey_glow, red), red);
  EXPECT_GT(total(tinted, 0), 10 * total(tinted, 1));
  EXPECT_NEAR(total(neutral, 0), total(neutral, 1), 1e-4 * total(neutral, 0));
  EXPECT_NEAR(total(neutral, 1), total(neutral, 2), 1e-4 * total(neutral, 0));

  // Save Lights: the glow on a bright background is lower.
  State saving = light_state(false, true), spending = saving;
  saving.bloom.lights_mask_level.value = 100;
  spending.bloom.lights_mask_level.value = 0;
  auto bright = testing::flat_frame(kSize, kSize, {0.9f, 0.9f, 0.9f, 1});
  std::fill_n(bright.begin() + 4 * (48 * kSize + 48), 3, 50.0f);
  EXPECT_LT(all(added_light(run<FilmBloomKernel>(saving, bright), bright)),
            0.5 * all(added_light(run<FilmBloomKernel>(spending, bright), bright)));

  // A thin bright line on black is high-contrast detail: the edge map keeps most of it from glowing.
  auto line = testing::flat_frame(kSize, kSize, {0, 0, 0, 1});
  // The line is one texel wide and runs down column 48 through every row, so it has an edge on
  // both sides and no ends inside the frame.
  for (size_t y = 0; y < kSize; ++y) std::fill_n(line.begin() + 4 * (y * kSize + 48), 3, 4.0f);
  State edges_off = light_state(false, true);
  edges_off.bloom.edges_mask.edge_strength = 0;
  EXPECT_LT(all(added_light(run<FilmBloomKernel>(light_state(false, true), line), line)),
            all(added_light(run<FilmBloomKernel>(edges_off, line), line)));
}

// A frame of small lights of several colours over a soft background.
std::vector<float> lights_frame() {
  std::vector<float> texels;
  for (size_t y = 0; y < kSize; ++y)
    for (size_t x = 0; x < kSize; ++x) {
      // Lights fall at 11, 35, 59 and 83 in both directions, sixteen in all, each (30, 12, 4).
      const bool light = x % 24 == 11 && y % 24 == 11;
      // Background red runs from 0.1 to just under 0.3, with green at half of it and blue at 0.2.
      // That stays under the 0.5 used for the frame below the threshold, so the added light is
      // expected to come from the sixteen points.
      const float base = 0.1f + 0.2f * float(x) / kSize;
      texels.insert(texels.end(), {light ? 30.0f : base, light ? 12.0f : base * 0.5f, light ? 4.0f : 0.2f, 1.0f});
    }
  return texels;
}

TEST(LightDevice, MixerWithOneStageMatchesThatStageAlone) {
  const auto in = lights_frame();
  // The tolerance grows with the value as float rounding does: 1e-5 near 0, about 3.1e-4 at a
  // light of 30.
  const auto near = [&](const std::vector<float>& a, const std::vector<float>& b) {
    for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 1e-5 * (1 + std::fabs(b[i]))) << i;
  };
  const State halation = light_state(true, false), bloom = light_state(false, true);
  near(run<HalationBloomMixer>(halation, in), run<HalationKernel>(alone(halation), in));
  near(run<HalationBloomMixer>(bloom, in), run<FilmBloomKernel>(alone(bloom), in));
}

TEST(LightDevice, MaskViewsShowTheLightEachStageAdds) {
  const auto in = lights_frame();
  // Alpha is not compared: the expected values are differences, whose alpha is 0 when a stage
  // keeps it, while a view carries the frame's own alpha.
  const auto near = [&](const std::vector<float>& view, const std::vector<Rgba>& expected) {
    for (size_t i = 0; i < expected.size(); ++i)
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(view[4 * i + c], expected[i][c], 1e-4 * (1 + std::fabs(expected[i][c])));
  };
  State both = light_state(true, true);
  const auto halo = added_light(run<HalationKernel>(alone(light_state(true, false)), in), in);
  const auto glow = added_light(run<FilmBloomKernel>(alone(light_state(false, true)), in), in);
  EXPECT_GT(total(halo, 0), 0);
  EXPECT_GT(total(glow, 0), 0);

  State halation_view = alone(light_state(true, false));
  halation_view.halation.mask_view.mode = true;
  near(run<HalationKernel>(halation_view, in), halo);
  State bloom_view = alone(light_state(false, true));
  bloom_view.bloom.mask_view.mode = true;
  near(run<FilmBloomKernel>(bloom_view, in), glow);

  // One state steps through three cases, so the order of these assignments matters: halation view
  // alone, both views, then bloom view alone. In the first and last, the stage whose view is off
  // stays enabled but must not show.
  both.halation.mask_view.mode = true;
  near(run<HalationBloomMixer>(both, in), halo);
  both.bloom.mask_view.mode = true;
  // With both views on, halo and glow simply add up. This holds only when each stage takes its
  // light from the source frame and not from the other stage's result.
  std::vector<Rgba> sum = halo;
  for (size_t i = 0; i < sum.size(); ++i)
    for (int c = 0; c < 3; ++c) sum[i][c] += glow[i][c];
  near(run<HalationBloomMixer>(both, in), sum);
  both.halation.mask_view.mode = false;
  near(run<HalationBloomMixer>(both, in), glow);
}

TEST(LightDevice, AwkwardColoursStayFiniteAtEveryExtreme) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  using Edit = std::function<void(State&, float)>;
  // Each edit writes v to one control, or to a group that goes to its extreme together; the first
  // ignores v and gives a baseline.
  const std::vector<std::pair<const char*, Edit>> controls = {
      {"defaults", [](State&, float) {}},
      {"threshold", [](State& s, float v) { s.halation.exposure.threshold.value = v; }},
      {"low", [](State& s, float v) { s.halation.exposure.low.value = v; }},
      {"high", [](State& s, float v) { s.halation.exposure.high.value = v; }},
      {"local diffusion", [](State& s, float v) { s.halation.local_diffusion.value = v; }},
      {"hue", [](State& s, float v) { s.halation.hue.value = v; }},
      {"power", [](State& s, float v) { s.halation.power.value = v; }},
      {"edge blending", [](State& s, float v) { s.halation.edge_blending.value = v; }},
      {"blue compensation", [](State& s, float v) { s.halation.blue_compensation.value = v; }},
      {"global diffusion", [](State& s, float v) { s.halation.global_diffusion.value = v; }},
      {"opacity", [](State& s, float v) { s.halation.opacity.value = v; }},
      {"working sizes", [](State& s, float v) { s.halation.basic_size = s.bloom.basic_size = v; }},
      {"lights", [](State& s, float v) { s.bloom.lights_mask_level.value = v; }},
      {"edge options",
       [](State& s, float v) {
         s.bloom.edges_mask.edge_radius = s.bloom.edges_mask.edge_width = s.bloom.edges_mask.edge_strength = v;
         s.bloom.edges_mask.details_radius.value = v;
       }},
      {"bloom threshold", [](State& s, float v) { s.bloom.bloom.thresholds.upper_value = v; }},
      {"diffusion amount", [](State& s, float v) { s.bloom.bloom.diffusion_amount.value = v; }},
      {"brightness", [](State& s, float v) { s.bloom.bloom.brightness_amplify.value = v; }},
      {"inverse mask", [](State& s, float v) { s.bloom.bloom.inverse_mask.edge_radius = v; }},
      {"falloff", [](State& s, float v) { s.bloom.falloff.value = v; }},
      {"saturation", [](State& s, float v) { s.bloom.saturation.value = v; }},
      {"impact", [](State& s, float v) { s.bloom.impact.value = v; }},
  };
  // The 21 edits and 6 values make 126 renders. Beyond 0 and 100, the values are far outside that
  // range, finite but overflowing a float once squared (1e30), or NaN, for which every ordered
  // comparison is false.
  for (const auto& [name, edit] : controls)
    for (float v : {0.0f, 100.0f, -1e4f, 1e4f, 1e30f, nan}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(v));
      State state = light_state(true, true);
      state.halation.basic_size = state.bloom.basic_size = 2;  // reduced from 4 x 3
      // The edit comes after the sizes are set; otherwise the edit of the working sizes would be
      // overwritten with 2.
      edit(state, v);
      const auto out = testing::render_awkward<HalationBloomMixer>(state, true);
      ASSERT_TRUE(testing::all_finite(out));
      // The twelve texels are the 4 x 3 awkward frame; their alpha must come back equal, without
      // tolerance, whatever the control.
      for (size_t i = 0; i < 12; ++i) ASSERT_EQ(out[4 * i + 3], testing::awkward_colours()[i][3]) << "alpha " << i;
    }
}

}  // namespace
}  // namespace velumbra
