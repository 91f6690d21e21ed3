// What a host sees of the shipped effect: its description and exactly its parameters.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "ofx/plugin/tests/plugin_host.h"
#include "ofxGPURender.h"
#include "ofxImageEffect.h"
#include "ofxParam.h"

namespace velumbra::ofx::testing {
namespace {

class DescribeTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() { start(VELUMBRA_PLUGIN_BUNDLE); }
};

TEST_F(DescribeTest, EffectDescription) {
  const host::PropertySet& props = plugin_->descriptor().props();
  EXPECT_EQ(props.get_string(kOfxPropLabel), "Velumbra Grain 4.1.0");
  EXPECT_EQ(props.get_string(kOfxPropShortLabel), "Velumbra Grain 4.1.0");
  EXPECT_EQ(props.get_string(kOfxPropLongLabel),
            "Velumbra Grain OFX Plugin is a tool for create realistic film grain emulation.");
  EXPECT_EQ(props.get_string(kOfxImageEffectPluginPropGrouping), "Film Emulation");
  EXPECT_EQ(props.get_string(kOfxPropVersionLabel), effect_id);
  EXPECT_EQ(props.get_strings(kOfxImageEffectPropSupportedContexts),
            (std::vector<std::string>{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
  EXPECT_EQ(props.get_strings(kOfxImageEffectPropSupportedPixelDepths),
            (std::vector<std::string>{kOfxBitDepthFloat}));
  EXPECT_EQ(props.get_string(kOfxImageEffectPluginRenderThreadSafety), kOfxImageEffectRenderFullySafe);
  EXPECT_EQ(props.get_string(kOfxImageEffectPropOpenCLRenderSupported), "true");
  EXPECT_EQ(plugin_->major(), 4u);
  EXPECT_EQ(plugin_->minor(), 1u);
}

struct Expected {
  const char* name;
  const char* type;
  // Label, short label and long label; a null hint or labels are not checked (the page).
  std::array<const char*, 3> labels;
  const char* hint;
  std::optional<double> default_value;
  std::optional<std::pair<double, double>> range;
  std::optional<double> increment;
  bool secret = false;
};

TEST_F(DescribeTest, DeclaresExactlyTheShippedParameters) {
  using Labels = std::array<const char*, 3>;
  auto same = [](const char* label) { return Labels{label, label, label}; };
  const Expected expected[] = {
      {"main_page", kOfxParamTypePage, {"main_page", nullptr, nullptr}, nullptr, {}, {}, {}},
      {"grainGroup", kOfxParamTypeGroup, {"Film Grain", "Film Grain Emulation", "Film Grain Emulation"}, "Film Grain",
       {}, {}, {}},
      {"grainSizeScale", kOfxParamTypeDouble, same("Size"), "Apply Grain Size", 1, {{1, 12}}, 0.01},
      {"grainAmount", kOfxParamTypeDouble, same("Amount"), "Apply Total Grain Amount", 20, {{0, 100}}, 1},
      {"grainResolutionFactor", kOfxParamTypeDouble, same("Film Resolution"), "Apply Total Film Resolution", 50,
       {{0, 100}}, 0.5},
      {"grainShadows", kOfxParamTypeDouble, same("Shadows"), "Apply Grain Shadows Amount", 50, {{0, 100}}, 1},
      {"grainMidtones", kOfxParamTypeDouble, same("Midtones"), "Apply Grain Midtones Amount", 75, {{0, 100}}, 1},
      {"grainHighlights", kOfxParamTypeDouble, same("Highlights"), "Apply Grain Highlights Amount", 50, {{0, 100}},
       1},
      {"grainColorAmount", kOfxParamTypeDouble, same("Chroma"), "Apply Grain Chroma Amount", 50, {{0, 100}}, 1},
      {"grainClusterSize", kOfxParamTypeDouble, same("Uniformity"), "Apply Grain Uniformity Amount", 1.6, {{0.4, 3}},
       0.001, true},
      {"grainIsClustered", kOfxParamTypeBoolean, same("Clustered"), "", 1, {}, {}, true},
      {"grainEnabled", kOfxParamTypeBoolean, same("Enable"), "", 1, {}, {}},
  };
  for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
    SCOPED_TRACE(context);
    auto effect = plugin_->describe_in_context(context);
    ASSERT_TRUE(effect) << effect.error().message();
    const auto& params = (*effect)->params().params();
    ASSERT_EQ(params.size(), std::size(expected));
    for (size_t i = 0; i < params.size(); ++i) {
      const host::Param& param = *params[i];
      const host::PropertySet& props = param.props();
      const Expected& e = expected[i];
      SCOPED_TRACE(e.name);
      EXPECT_EQ(param.name(), e.name);
      EXPECT_EQ(param.type(), e.type);
      const char* const label_names[] = {kOfxPropLabel, kOfxPropShortLabel, kOfxPropLongLabel};
      for (size_t l = 0; l < 3; ++l)
        if (e.labels[l]) EXPECT_EQ(props.get_string(label_names[l]), e.labels[l]) << label_names[l];
      if (e.hint) EXPECT_EQ(props.get_string(kOfxParamPropHint), e.hint);
      EXPECT_EQ(props.get_int(kOfxParamPropSecret) != 0, e.secret);
      if (e.default_value) EXPECT_NEAR(param.default_value().numbers[0], *e.default_value, 1e-6);
      // Bounds exactly as written: a user who types the end of a range must be able to set it.
      if (e.range) {
        EXPECT_EQ(props.get_double(kOfxParamPropMin), e.range->first);
        EXPECT_EQ(props.get_double(kOfxParamPropMax), e.range->second);
        EXPECT_EQ(props.get_double(kOfxParamPropDisplayMin), e.range->first);
        EXPECT_EQ(props.get_double(kOfxParamPropDisplayMax), e.range->second);
      }
      if (e.increment) EXPECT_EQ(props.get_double(kOfxParamPropIncrement), *e.increment);
      if (param.type() == kOfxParamTypeDouble) {
        EXPECT_EQ(props.get_string(kOfxParamPropDoubleType), kOfxParamDoubleTypeScale);
        EXPECT_EQ(props.get_int(kOfxParamPropEvaluateOnChange), 1);
      }
      // Every grain parameter hangs under the grain group and is on the page; the group is not.
      if (param.name() != "main_page" && param.name() != "grainGroup")
        EXPECT_EQ(props.get_string(kOfxParamPropParent), "grainGroup");
    }
    const auto children = params[0]->props().get_strings(kOfxParamPropPageChild);
    EXPECT_EQ(children.size(), std::size(expected) - 2);
    EXPECT_EQ(std::count(children.begin(), children.end(), "grainGroup"), 0);
    // Only clips Source and Output, RGBA each.
    const auto& clips = (*effect)->clips();
    ASSERT_EQ(clips.size(), 2u);
    for (const auto& clip : clips) {
      EXPECT_EQ(clip->props().get_strings(kOfxImageEffectPropSupportedComponents),
                (std::vector<std::string>{kOfxImageComponentRGBA}));
    }
  }
}

TEST_F(DescribeTest, EnableDoesNotAnimate) {
  auto effect = plugin_->describe_in_context(kOfxImageEffectContextFilter);
  ASSERT_TRUE(effect);
  const host::Param* enabled = (*effect)->params().find("grainEnabled");
  ASSERT_TRUE(enabled);
  EXPECT_EQ(enabled->props().get_int(kOfxParamPropAnimates), 0);
  EXPECT_EQ(enabled->props().get_int(kOfxParamPropEvaluateOnChange), 1);
}

}  // namespace
}  // namespace velumbra::ofx::testing
