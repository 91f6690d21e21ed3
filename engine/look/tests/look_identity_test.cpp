// Print, colour head, saturation and expand run on every frame of the shipped effect, mostly at
// their neutral controls: there each pass must give the frame back bit for bit, also in place.
// Controls that only shape a neutral effect (print density, opacities, modes) must not break that.

#include <gtest/gtest.h>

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
using testing::render_awkward;

// One neutral setting of one pass. The std::function hides the pass type, so that different passes
// fit in one list; its bool chooses rendering in place.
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
         // The limiter is off by default, so density and model have nothing to shape.
         s.print.print_density = 2.5f;
         s.print.print_model = static_cast<VLBR_PrintExposureModel>(7);
       }},
      {"colour head at defaults", render_awkward<ColorHeadKernel>, none},
      {"colour head, filters at 0 with every other control moved", render_awkward<ColorHeadKernel>,
       [](State& s) {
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
         // The vignette has no case at its defaults, as its default exposure of -0.25 is not
         // neutral. Feather 0 puts both gradient edges at the same place, a hard step that must
         // still leave the frame alone.
         s.vignette.exposure.value = 0;
         s.vignette.gradient.feather.value = 0;
         s.vignette.position.coord = {0.3f, -0.8f};
       }},
      {"vignette without opacity", render_awkward<VignetteKernel>,
       [](State& s) {
         // An exposure of -2 would show at any opacity above 0, so this case rests on the opacity
         // alone.
         s.vignette.exposure.value = -2;
         s.vignette.opacity.value = 0;
       }},
      {"gate weave unmoved", render_awkward<GateWeaveKernel>, none},
  };
}

TEST(LookIdentity, NeutralControlsGiveTheFrameBackBitForBit) {
  const std::vector<float> frame = flatten(awkward_colours());
  for (const NeutralCase& c : neutral_cases()) {
    for (bool in_place : {false, true}) {
      // The trace lasts until the end of the loop body and names the case in each failure reported
      // there.
      SCOPED_TRACE(c.name + (in_place ? ", in place" : ""));
      State state;
      c.edit(state);
      const std::vector<float> out = c.run(state, in_place);
      // Fatal, because the loop below indexes both vectors by the frame's size.
      ASSERT_EQ(out.size(), frame.size());
      for (size_t i = 0; i < frame.size(); ++i) {
        // Compares bytes because == would accept -0 for 0 and would reject a NaN that came back
        // unchanged.
        if (std::memcmp(&out[i], &frame[i], sizeof(float)) != 0) {
          ADD_FAILURE() << "texel " << i / 4 << " channel " << i % 4 << ": " << out[i] << " for " << frame[i];
          // One report per case is enough, and the remaining cases still run. Index 9 would be
          // reported as texel 2, channel 1.
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace velumbra
