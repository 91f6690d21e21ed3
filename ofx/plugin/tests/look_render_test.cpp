// The expand, vignette, film breath and gate weave contexts reaching the frame through the
// project's host, grain off: each Enable off renders a bit-exact copy, and each control moves the
// picture the way its stage says.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofx/plugin/tests/context_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {
namespace {

class LookRenderTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() { start(VELUMBRA_LOOK_BUNDLE); }

  // An instance with grain off and the edits made.
  std::unique_ptr<host::Instance> look(const std::vector<std::pair<std::string, std::string>>& edits) {
    auto instance = make_instance();
    if (!instance) return nullptr;
    set(*instance, {{"grainEnabled", "false"}});
    set(*instance, edits);
    return instance;
  }
  Frame render(host::Instance& instance, const Frame& source, double time = 0, RenderMode mode = RenderMode::cpu) {
    auto frame = instance.render(source, {time, mode});
    EXPECT_TRUE(frame) << frame.error().message() << messages();
    return frame ? *frame : Frame{};
  }
};

TEST_F(LookRenderTest, EachEnableOffIsACopy) {
  struct Case {
    const char* enable;
    std::vector<std::pair<std::string, std::string>> edits;  // away from neutral
  };
  const Case cases[] = {
      {"expandEnabled", {{"blackPoint", "10"}, {"whitePoint", "80"}}},
      {"vignetteEnabled", {{"vignetteExposure", "-2"}}},
      {"filmBreathEnabled", {{"filmBreathExposure", "100"}, {"filmBreathContrast", "100"}}},
      {"gateWeaveEnabled", {{"gateWeaveOffset_x", "100"}, {"gateWeaveOffset_y", "100"}}},
  };
  const Frame source = gradient(32, 24);
  for (RenderMode mode : render_modes()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.enable) + (mode == RenderMode::cpu ? " cpu" : " opencl"));
      auto instance = look(c.edits);
      ASSERT_TRUE(instance);
      set(*instance, {{c.enable, "false"}});
      EXPECT_EQ(render(*instance, source, 0, mode).pixels, source.pixels);
      set(*instance, {{c.enable, "true"}});
      EXPECT_NE(render(*instance, source, 0, mode).pixels, source.pixels);
    }
  }
  EXPECT_EQ(messages(), "");
}

TEST_F(LookRenderTest, ExpandMovesTheBlackAndWhitePoints) {
  const Frame source = ramp(64, 4);
  auto darker = look({{"blackPoint", "10"}});
  auto lighter = look({{"whitePoint", "80"}});
  ASSERT_TRUE(darker && lighter);
  const Frame foot = render(*darker, source);
  const Frame top = render(*lighter, source);
  // A low value of the ramp goes down when the black point rises; a high one goes up when the
  // white point comes down.
  EXPECT_LT(foot.at(12, 1)[1], source.at(12, 1)[1]);
  EXPECT_GT(top.at(48, 1)[1], source.at(48, 1)[1]);

  // Luma stretches brightness alone, so on grey both modes agree and on colour they differ.
  auto normal = look({{"blackPoint", "10"}, {"whitePoint", "80"}});
  auto luma = look({{"blackPoint", "10"}, {"whitePoint", "80"}, {"colorMode", "Luma"}});
  ASSERT_TRUE(normal && luma);
  EXPECT_LT(max_difference(render(*normal, source), render(*luma, source)), 1e-4);
  const Frame colour = gradient(32, 24);
  EXPECT_GT(max_difference(render(*normal, colour), render(*luma, colour)), 1e-3);
}

TEST_F(LookRenderTest, VignetteShapesFollowTheirControls) {
  const int w = 64, h = 48;
  const Frame source = flat(w, h, 0.5f);
  auto base = look({{"vignetteEnabled", "true"}, {"vignetteExposure", "-2"}});
  ASSERT_TRUE(base);
  const Frame dark = render(*base, source);
  EXPECT_LT(mean_rgb(dark, 0, 0, 4, 4), 0.45);                   // a corner
  EXPECT_GT(mean_rgb(dark, w / 2 - 2, h / 2 - 2, w / 2 + 2, h / 2 + 2), mean_rgb(dark, 0, 0, 4, 4));

  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"vignetteGradientSize", "20"}, {"vignetteGradientFeather", "30"}, {"vignetteRatio", "60"}}) {
    SCOPED_TRACE(name);
    auto changed = look({{"vignetteEnabled", "true"}, {"vignetteExposure", "-2"}, {name, value}});
    ASSERT_TRUE(changed);
    EXPECT_GT(max_difference(render(*changed, source), dark), 1e-3);
  }

  // The centre at (0.5, 0.5) lies in the top right quarter (rows count from the bottom).
  auto moved = look({{"vignetteEnabled", "true"}, {"vignetteExposure", "-2"}, {"vignettePosition", "0.5,0.5"}});
  ASSERT_TRUE(moved);
  const Frame shifted = render(*moved, source);
  EXPECT_GT(mean_rgb(shifted, w * 3 / 4 - 2, h * 3 / 4 - 2, w * 3 / 4 + 2, h * 3 / 4 + 2),
            mean_rgb(shifted, w / 4 - 2, h / 4 - 2, w / 4 + 2, h / 4 + 2) + 0.05);
}

TEST_F(LookRenderTest, FilmBreathDriftsWithinItsAmplitude) {
  const Frame source = flat(16, 12, 0.5f);
  auto instance = look({{"filmBreathEnabled", "true"}, {"filmBreathExposure", "100"}, {"filmBreathContrast", "0"},
                        {"filmBreathColor", "0"}, {"filmBreathPeriod", "1"}});
  ASSERT_TRUE(instance);
  std::vector<double> means;
  for (int frame = 0; frame < 8; ++frame) means.push_back(mean_rgb(render(*instance, source, frame), 0, 0, 16, 12));
  // An exposure breath of at most 0.2 stops about mid grey.
  for (double mean : means) {
    EXPECT_GT(mean, 0.5 * std::pow(2.0, -0.25));
    EXPECT_LT(mean, 0.5 * std::pow(2.0, 0.25));
  }
  EXPECT_GT(*std::max_element(means.begin(), means.end()) - *std::min_element(means.begin(), means.end()), 1e-4);
}

TEST_F(LookRenderTest, GateWeaveMovesTheFrameAndHidesTheEdges) {
  const Frame source = gradient(32, 24);
  auto instance = look({{"gateWeaveEnabled", "true"}, {"gateWeaveOffset_x", "100"}, {"gateWeaveOffset_y", "100"},
                        {"gateWeavePeriod", "1"}});
  ASSERT_TRUE(instance);
  std::vector<Frame> frames;
  for (int frame = 0; frame < 4; ++frame) frames.push_back(render(*instance, source, frame));
  bool moved = false;
  for (size_t i = 1; i < frames.size(); ++i) moved |= frames[i].pixels != frames[0].pixels;
  EXPECT_TRUE(moved);

  // Auto Zoom: a flat frame stays flat to its last pixel, with nothing uncovered at the borders.
  const Frame grey = flat(32, 24, 0.5f);
  for (int frame = 0; frame < 4; ++frame) {
    const Frame out = render(*instance, grey, frame);
    EXPECT_LT(max_difference(out, grey), 1e-4) << "frame " << frame;
  }
}

TEST_F(LookRenderTest, HiddenTranslationDoesNothingWhileBothAxesExist) {
  const Frame source = gradient(32, 24);
  // No movement on either axis and no rotation: whatever the hidden translation says, the frame
  // stays where it is.
  auto still = look({{"gateWeaveEnabled", "true"}, {"gateWeaveOffset_x", "0"}, {"gateWeaveOffset_y", "0"},
                     {"gateWeaveRotate", "0"}, {"gateWeaveKeepSize", "false"}, {"gateWeaveOffset", "100"}});
  ASSERT_TRUE(still);
  for (int frame = 0; frame < 3; ++frame) EXPECT_LT(max_difference(render(*still, source, frame), source), 1e-5);
}

}  // namespace
}  // namespace velumbra::ofx::testing
