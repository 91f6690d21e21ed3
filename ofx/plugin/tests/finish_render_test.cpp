// The halation, bloom, output, false colour and export contexts reaching the frame through the
// project's host, grain off: a bright spot on a dark frame glows while a light stage is on and is
// copied while it is off, each control moves the picture only while its stage is on, Total Impact
// mixes the look back over the source, false colours paint the zones, and the export options never
// touch a frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofx/plugin/tests/context_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {
namespace {

using Edits = std::vector<std::pair<std::string, std::string>>;

template <const char* const* Bundle>
class BundleRenderTest : public BundleHostTest<Bundle> {
 protected:
  using BundleHostTest<Bundle>::make_instance;
  using BundleHostTest<Bundle>::set;
  using BundleHostTest<Bundle>::messages;

  // An instance with grain off and the edits made.
  std::unique_ptr<host::Instance> finish(const Edits& edits) {
    auto instance = make_instance();
    if (!instance) return nullptr;
    set(*instance, {{"grainEnabled", "false"}});
    set(*instance, edits);
    return instance;
  }
  Frame render(host::Instance& instance, const Frame& source, RenderMode mode = RenderMode::cpu) {
    auto frame = instance.render(source, {0, mode});
    EXPECT_TRUE(frame) << frame.error().message() << messages();
    return frame ? *frame : Frame{};
  }
  Frame render(const Edits& edits, const Frame& source, RenderMode mode = RenderMode::cpu) {
    auto instance = finish(edits);
    EXPECT_TRUE(instance);
    return instance ? render(*instance, source, mode) : Frame{};
  }
};

constexpr const char* finish_bundle = VELUMBRA_FINISH_BUNDLE;
constexpr const char* finish_on_bundle = VELUMBRA_FINISH_ON_BUNDLE;
using FinishRenderTest = BundleRenderTest<&finish_bundle>;
using FinishOnRenderTest = BundleRenderTest<&finish_on_bundle>;

// The light stages spread over a share of the frame's height, so the frame is wide enough for a
// glow of a few pixels.
constexpr int width = 192, height = 108, half_spot = 5;

// A warm, bright (above white) square in the middle of a dark frame.
Frame spot() {
  Frame frame = flat(width, height, 0.1f);
  for (int y = height / 2 - half_spot; y < height / 2 + half_spot; ++y)
    for (int x = width / 2 - half_spot; x < width / 2 + half_spot; ++x) {
      float* p = frame.at(x, y);
      p[0] = 2.0f;
      p[1] = 1.8f;
      p[2] = 1.2f;
    }
  return frame;
}

// The mean of one channel over a band just beside the spot, where only spread light arrives.
double beside(const Frame& frame, int channel) {
  double sum = 0;
  int n = 0;
  for (int y = height / 2 - half_spot; y < height / 2 + half_spot; ++y)
    for (int x = width / 2 + half_spot; x < width / 2 + half_spot + 4; ++x, ++n) sum += frame.at(x, y)[channel];
  return sum / n;
}

TEST_F(FinishRenderTest, EachLightStageOffIsACopyAndOnGlows) {
  const Frame source = spot();
  for (RenderMode mode : render_modes()) {
    for (const char* enable : {"halationEnabled", "bloomCorrectionEnabled"}) {
      SCOPED_TRACE(std::string(enable) + (mode == RenderMode::cpu ? " cpu" : " opencl"));
      EXPECT_EQ(render({{enable, "false"}}, source, mode).pixels, source.pixels);
      const Frame lit = render({{enable, "true"}}, source, mode);
      EXPECT_GT(beside(lit, 0), beside(source, 0) + 2e-4) << "light spreads beside the spot";
    }
  }
  EXPECT_EQ(messages(), "");
}

TEST_F(FinishRenderTest, HalationGlowsRedAndBloomKeepsTheSpotsColour) {
  const Frame source = spot();
  const Frame halo = render({{"halationEnabled", "true"}}, source);
  EXPECT_GT(beside(halo, 0) - beside(source, 0), 2 * (beside(halo, 2) - beside(source, 2)));
  const Frame glow = render({{"bloomCorrectionEnabled", "true"}}, source);
  const Frame grey_glow = render({{"bloomCorrectionEnabled", "true"}, {"bloomSaturation", "0"}}, source);
  // The spot is warm: its own colour glows redder than blue, grey glows alike.
  EXPECT_GT(beside(glow, 0) - beside(glow, 2), beside(grey_glow, 0) - beside(grey_glow, 2) + 1e-4);
}

TEST_F(FinishRenderTest, EachControlActsOnlyWhileItsStageIsOn) {
  struct Case {
    const char* enable;
    const char* control;
    const char* value;  // away from its default
    bool read_while_off = false;
  };
  const Case cases[] = {
      {"halationEnabled", "halationOpacity", "20"},
      {"halationEnabled", "halationHue", "95"},
      {"halationEnabled", "halationPower", "90"},
      {"halationEnabled", "halationDiffusion", "60"},
      {"halationEnabled", "halationSaveLights", "70"},
      {"halationEnabled", "halationExposureThresholdHigh", "40"},
      // The mask views are the engine's to show while a stage is off (the checkbox is then not
      // editable); here they are only seen to act while it is on.
      {"halationEnabled", "halationMaskMode", "true", true},
      {"bloomCorrectionEnabled", "bloomImpact", "20"},
      {"bloomCorrectionEnabled", "bloomSaturation", "0"},
      {"bloomCorrectionEnabled", "bloomDiffusionDepth", "90"},
      {"bloomCorrectionEnabled", "bloomAmplifyBrightness", "90"},
      {"bloomCorrectionEnabled", "bloomHighlightsThreshold", "30"},
      {"bloomCorrectionEnabled", "bloomMaskMode", "true", true},
  };
  const Frame source = spot();
  const Frame halation_on = render({{"halationEnabled", "true"}}, source);
  const Frame bloom_on = render({{"bloomCorrectionEnabled", "true"}}, source);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + "=" + c.value);
    const Frame& on = std::string(c.enable) == "halationEnabled" ? halation_on : bloom_on;
    EXPECT_GT(max_difference(render({{c.enable, "true"}, {c.control, c.value}}, source), on), 1e-4);
    if (!c.read_while_off) {
      EXPECT_EQ(render({{c.enable, "false"}, {c.control, c.value}}, source).pixels, source.pixels);
    }
  }
}

TEST_F(FinishRenderTest, BlueCompIsNotReadWhileHidden) {
  const Frame source = spot();
  const Frame on = render({{"halationEnabled", "true"}}, source);
  EXPECT_EQ(render({{"halationEnabled", "true"}, {"halationDefringe", "100"}}, source).pixels, on.pixels);
}

TEST_F(FinishOnRenderTest, BlueCompTakesBlueAwayUnderTheHalo) {
  const Frame source = spot();
  const Frame on = render({}, source);
  const Frame compensated = render({{"halationDefringe", "100"}}, source);
  EXPECT_LT(beside(compensated, 2), beside(on, 2) - 1e-4);
}

TEST_F(FinishRenderTest, ExportOptionsChangeNoFrame) {
  const Frame source = spot();
  for (RenderMode mode : render_modes()) {
    SCOPED_TRACE(mode == RenderMode::cpu ? "cpu" : "opencl");
    const Frame plain = render({{"halationEnabled", "true"}}, source, mode);
    const Frame exported = render({{"halationEnabled", "true"},
                                   {"sizeSelector", "Normal (33x33x33)"},
                                   {"exportDisableInputTransform", "true"}},
                                  source, mode);
    EXPECT_EQ(exported.pixels, plain.pixels);
  }
}

TEST_F(FinishRenderTest, TotalImpactMixesTheLookOverTheSource) {
  const Frame source = spot();
  const Frame full = render({{"halationEnabled", "true"}, {"bloomCorrectionEnabled", "true"}}, source);
  const Frame half =
      render({{"halationEnabled", "true"}, {"bloomCorrectionEnabled", "true"}, {"outputImpact", "50"}}, source);
  const Frame none =
      render({{"halationEnabled", "true"}, {"bloomCorrectionEnabled", "true"}, {"outputImpact", "0"}}, source);
  EXPECT_EQ(none.pixels, source.pixels);
  ASSERT_GT(beside(full, 0), beside(source, 0) + 1e-3);
  EXPECT_NEAR(beside(half, 0), (beside(full, 0) + beside(source, 0)) / 2, 1e-4);
}

TEST_F(FinishRenderTest, FalseColourShowsOnlyTheZoneColours) {
  const Frame source = flat(width, height, 0.5f);
  EXPECT_EQ(render({{"falseColorEnabled", "false"}}, source).pixels, source.pixels);
  for (RenderMode mode : render_modes()) {
    SCOPED_TRACE(mode == RenderMode::cpu ? "cpu" : "opencl");
    const Frame zones = render({{"falseColorEnabled", "true"}}, source, mode);
    // Mid grey reads 50 IRE, the eighth zone; the legend keeps to the left edge.
    for (int y = 0; y < height; ++y)
      for (int x = width / 2; x < width; ++x) {
        const float* p = zones.at(x, y);
        ASSERT_EQ((std::vector<float>{p[0], p[1], p[2], p[3]}), (std::vector<float>{0.59f, 0.64f, 0.59f, 1.0f}))
            << x << ", " << y;
      }
  }
}

}  // namespace
}  // namespace velumbra::ofx::testing
