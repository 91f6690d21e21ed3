// What holds for every film-look pass whatever it does to the colours.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "engine/look/gate_weave_kernel.h"
#include "engine/look/print_kernels.h"
#include "engine/look/tests/look_test_support.h"
#include "engine/look/vignette_kernel.h"

namespace velumbra {
namespace {

using testing::awkward_colours;
using testing::flatten;
using testing::render;
using testing::render_awkward;

// Runs six look passes over a small frame of difficult colours and checks three promises: neutral
// controls return the frame bit for bit, the print passes report being the identity exactly when
// they are, and finite input stays finite under extreme settings. Each check is driven by a table
// whose rows pair a render function with an edit applied to a freshly built State. The edited
// State then goes to the render function, and the returned floats are compared with the input or
// tested for finiteness. Rows share no state, so their order is free.
struct NeutralCase {
  std::string name;
  std::function<std::vector<float>(const State&, bool)> run;
  std::function<void(State&)> edit;  // leaves the pass neutral
};

std::vector<NeutralCase> neutral_cases() {
  auto none = [](State&) {};
  return {
      {"print at defaults", render_awkward<FilmPrintKernel>, none},
      {"print, another density and model, limiter off", render_awkward<FilmPrintKernel>,
       [](State& s) {
         s.print.print_density = 2.5f;
         s.print.print_model = static_cast<VLBR_PrintExposureModel>(7);
       }},
      {"colour head at defaults", render_awkward<ColorHeadKernel>, none},
      {"colour head, filters at 0 with every other control moved", render_awkward<ColorHeadKernel>,
       [](State& s) {
         // Following the colour head reference in the print tests, filters at 0 are factors of 1,
         // so the luminance ratio is 1 and any power of it is 1. Opacity then mixes each colour
         // with itself.
         s.print.color_head.preserve_exposure.value = 30;
         s.print.color_head.blending.opacity.value = 50;
         s.print.color_head.preserve_density = true;
       }},
      {"saturation at defaults", render_awkward<FilmSaturationKernel>, none},
      {"expand at defaults", render_awkward<FilmExpandKernel>, none},
      {"expand, luma mode at half impact", render_awkward<FilmExpandKernel>,
       [](State& s) { s.expand.value = {VLBR_BlendingModeLuma, 0.4f}; }},
      {"vignette without exposure", render_awkward<VignetteKernel>,
       [](State& s) {
         // Zero stops is a gain of 2^0 = 1 wherever the falloff lies. Feather 0 gives the shape a
         // hard edge with no width, and the centre is moved as well, so neither may disturb that
         // gain.
         s.vignette.exposure.value = 0;
         s.vignette.gradient.feather.value = 0;
         s.vignette.position.coord = {0.3f, -0.8f};
       }},
      {"vignette without opacity", render_awkward<VignetteKernel>,
       [](State& s) {
         // The two stops down are real here. Only the mix removes them: 1 + 0 x (gain - 1) = 1.
         s.vignette.exposure.value = -2;
         s.vignette.opacity.value = 0;
       }},
      {"gate weave unmoved", render_awkward<GateWeaveKernel>, none},
  };
}

// Print, colour head, saturation and expand run on every frame of the shipped effect, mostly at
// their neutral controls: there each pass must give the frame back bit for bit, also in place.
// Controls that only shape a neutral effect (print density, opacities, modes) must not break that.
TEST(LookIdentity, NeutralControlsGiveTheFrameBackBitForBit) {
  const std::vector<float> frame = flatten(awkward_colours());
  for (const NeutralCase& c : neutral_cases()) {
    // Both ways are needed: in place, a pass that wrote nothing would still seem to return the
    // frame, while a second texture shows whether the texels were really written.
    for (bool in_place : {false, true}) {
      SCOPED_TRACE(c.name + (in_place ? ", in place" : ""));
      State state;
      c.edit(state);
      const std::vector<float> out = c.run(state, in_place);
      // The fatal form stops the test here, because the loop below indexes both vectors by the
      // frame's size.
      ASSERT_EQ(out.size(), frame.size());
      for (size_t i = 0; i < frame.size(); ++i) {
        // Comparing bytes tells -0.0 from 0.0, which == treats as equal. The red of texel 10 is
        // -0.0, so a pass that adds 0 to it would be caught.
        if (std::memcmp(&out[i], &frame[i], sizeof(float)) != 0) {
          ADD_FAILURE() << "texel " << i / 4 << " channel " << i % 4 << ": " << out[i] << " for " << frame[i];
          // One differing channel is enough for a run. This leaves only the channel loop, so the
          // remaining cases are still tried.
          break;
        }
      }
    }
  }
}

// Builds the pass only to question it. The textures may be null because process() is not called on
// this object.
template <typename Pass>
bool says_identity(const State& state) {
  return Pass(testing::queue(), state, nullptr, nullptr, true, testing::kernel_library()).is_identity();
}

// The frame pipeline skips a print pass that says it is the identity: it must say so exactly
// where it gives the frame back bit for bit, and never where any one of its controls changes it.
TEST(LookIdentity, PrintPassesSayWhereTheyAreTheIdentity) {
  // `identity` is the expected answer twice over: for what the pass says and for whether its
  // rendered frame equals the input.
  struct Case {
    std::string name;
    std::function<bool(const State&)> says_identity;
    std::function<std::vector<float>(const State&, bool)> run;
    std::function<void(State&)> edit;
    bool identity;
  };
  // Both instantiations have the type bool (*)(const State&), so a single auto can declare the
  // pair.
  const auto print = says_identity<FilmPrintKernel>, head = says_identity<ColorHeadKernel>;
  const auto saturation = says_identity<FilmSaturationKernel>, expand = says_identity<FilmExpandKernel>;
  const auto none = [](State&) {};
  // Rows expecting false move a single control away from its default, so a pass that forgets that
  // control in is_identity() fails on a row that names it. Some moves are tiny: saturation 99
  // takes the green of pure red from 0 to 0.2126 x 0.01 = 0.002126, which must already count as a
  // change.
  const std::vector<Case> cases = {
      {"print at defaults", print, render_awkward<FilmPrintKernel>, none, true},
      {"print, another density and model", print, render_awkward<FilmPrintKernel>,
       [](State& s) {
         s.print.print_density = 2.5f;
         s.print.print_model = static_cast<VLBR_PrintExposureModel>(7);
       },
       true},
      {"print exposure", print, render_awkward<FilmPrintKernel>, [](State& s) { s.print.exposure = 0.25f; }, false},
      {"print contrast", print, render_awkward<FilmPrintKernel>,
       [](State& s) { s.print.tonal_contrast.value = 5; }, false},
      {"print colour density", print, render_awkward<FilmPrintKernel>,
       [](State& s) { s.print.color_density.value = -5; }, false},
      {"print range limiter", print, render_awkward<FilmPrintKernel>,
       [](State& s) { s.print.print_film_emulation = true; }, false},
      {"colour head at defaults", head, render_awkward<ColorHeadKernel>, none, true},
      {"colour head, filters at 0 with every other control moved", head, render_awkward<ColorHeadKernel>,
       [](State& s) {
         s.print.color_head.preserve_exposure.value = 30;
         s.print.color_head.blending.opacity.value = 50;
         s.print.color_head.preserve_density = true;
       },
       true},
      {"yellow", head, render_awkward<ColorHeadKernel>, [](State& s) { s.print.color_head.yellow.value = 3; }, false},
      {"magenta", head, render_awkward<ColorHeadKernel>, [](State& s) { s.print.color_head.magenta.value = -3; },
       false},
      {"cyan", head, render_awkward<ColorHeadKernel>, [](State& s) { s.print.color_head.cyan.value = 3; }, false},
      {"saturation at defaults", saturation, render_awkward<FilmSaturationKernel>, none, true},
      {"saturation", saturation, render_awkward<FilmSaturationKernel>,
       [](State& s) { s.print.saturation.value = 99; }, false},
      {"expand at defaults", expand, render_awkward<FilmExpandKernel>, none, true},
      {"expand, luma mode at half impact", expand, render_awkward<FilmExpandKernel>,
       [](State& s) { s.expand.value = {VLBR_BlendingModeLuma, 0.4f}; }, true},
      {"black point", expand, render_awkward<FilmExpandKernel>, [](State& s) { s.expand.blacks.value = 1; }, false},
      {"white point", expand, render_awkward<FilmExpandKernel>, [](State& s) { s.expand.whites.value = 99; },
       false},
  };
  const std::vector<float> frame = flatten(awkward_colours());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State state;
    c.edit(state);
    // Non-fatal, so the render below still runs and shows which side is wrong, the claim or the
    // picture.
    EXPECT_EQ(c.says_identity(state), c.identity);
    const std::vector<float> out = c.run(state, true);
    ASSERT_EQ(out.size(), frame.size());
    // The comparison works in both directions: identity rows need all bytes equal, the others at
    // least one byte different. Exposure 0.25, for example, turns 0.18 into about 0.214.
    EXPECT_EQ(std::memcmp(out.data(), frame.data(), frame.size() * sizeof(float)) == 0, c.identity);
  }
}

// Unlike the neutral table, `run` takes the frame and its size, because this test extends the
// awkward colours with extreme texels.
struct StrongCase {
  std::string name;
  std::function<std::vector<float>(const State&, const std::vector<float>&, size_t, size_t, bool)> run;
  std::function<void(State&)> edit;
};

// The strongest settings of each pass, at the sliders' ends and far past them (as a preset may
// hold them).
std::vector<StrongCase> strong_cases() {
  return {
      {"print at the sliders' ends", render<FilmPrintKernel>,
       [](State& s) {
         s.print.exposure = 3;
         s.print.tonal_contrast.value = 50;
         s.print.color_density.value = 100;
         s.print.print_film_emulation = true;
       }},
      {"print past every range", render<FilmPrintKernel>,
       [](State& s) {
         // Taken literally, 2^1e6 is far beyond a float, whose largest value lies just under
         // 2^128.
         s.print.exposure = 1e6f;
         s.print.tonal_contrast.value = 1e6f;
         s.print.color_density.value = -1e6f;
         s.print.print_film_emulation = true;
         // In the print reference the limiter divides by half_range = 0.5 x density x log2(10), so
         // density 0 makes that divisor 0.
         s.print.print_density = 0;
       }},
      {"colour head past every range, per texel", render<ColorHeadKernel>,
       [](State& s) {
         s.print.color_head.yellow.value = 1e6f;
         s.print.color_head.magenta.value = -1e6f;
         s.print.color_head.cyan.value = 50;
         s.print.color_head.preserve_density = true;
         s.print.color_head.blending.opacity.value = 1e6f;
       }},
      {"saturation past its range", render<FilmSaturationKernel>,
       [](State& s) { s.print.saturation.value = 1e6f; }},
      {"expand with crossed points, luma", render<FilmExpandKernel>,
       [](State& s) {
         // The black point lies far above the white point, so the stretch has a huge negative
         // span. Each number fits a float, but a product such as 1e20 x 1e30 does not.
         s.expand.blacks.value = 1e30f;
         s.expand.whites.value = -1e30f;
         s.expand.value = {VLBR_BlendingModeLuma, 1e20f};
       }},
      {"vignette past every range", render<VignetteKernel>,
       [](State& s) {
         s.vignette.exposure.value = 1e10f;
         s.vignette.ratio.value = 1e8f;
         s.vignette.opacity.value = 1e6f;
         s.vignette.gradient.feather.value = 0;
       }},
      {"gate weave far off the frame", render<GateWeaveKernel>,
       [](State& s) {
         s.gate_weave.scale = 1e30f;
         s.gate_weave.translate_x = 1e20f;
         s.gate_weave.translate_y = -3.5f;
         s.gate_weave.angle = 1e10f;
       }},
      {"gate weave a little off", render<GateWeaveKernel>,
       [](State& s) {
         // The transform is mild here, so the strain comes from the extreme values in the frame
         // itself.
         s.gate_weave.scale = 0.97f;
         s.gate_weave.translate_x = 0.013f;
         s.gate_weave.angle = 0.02f;
       }},
  };
}

// Checks no colours, only that neither infinity nor NaN appears.
TEST(LookFinite, FiniteFramesGiveFiniteFramesAtAnySetting) {
  std::vector<float> frame = flatten(awkward_colours());
  // Opposite FLT_MAX values sit side by side, so a plain difference between channels overflows.
  // Subnormals and a signed zero cover the other end, and alpha gets FLT_MAX and -FLT_MAX too.
  frame.insert(frame.end(), {FLT_MAX, -FLT_MAX, 1e30f, 1.0f, -1e30f, FLT_MIN, -FLT_TRUE_MIN, FLT_MAX,
                             FLT_TRUE_MIN, 0.0f, FLT_MAX, -FLT_MAX, 1e-30f, 1e20f, -0.0f, 0.5f});
  // Must match the data: 48 + 16 = 64 floats, which is 8 x 2 texels of 4 channels.
  const size_t width = 8, height = 2;  // the 12 awkward texels and 4 extreme ones
  for (const StrongCase& c : strong_cases()) {
    State state;
    c.edit(state);
    const std::vector<float> out = c.run(state, frame, width, height, false);
    for (size_t i = 0; i < out.size(); ++i) {
      // All input values are finite, so an infinity or NaN found here was produced while
      // rendering.
      if (!std::isfinite(out[i])) {
        ADD_FAILURE() << c.name << ": texel " << i / 4 << " channel " << i % 4 << " is " << out[i] << " for "
                      << frame[i];
        break;
      }
    }
  }
}

}  // namespace
}  // namespace velumbra
