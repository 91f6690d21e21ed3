// What a host sees of the shipped effect: its description and exactly its parameters.

#include <gtest/gtest.h>

#include <algorithm>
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
  const char* label;
  std::optional<double> default_value;
  std::optional<std::pair<double, double>> range;
  bool secret = false;
};

TEST_F(DescribeTest, DeclaresExactlyTheShippedParameters) {
  const Expected expected[] = {
      {"main_page", kOfxParamTypePage, "main_page", {}, {}},
      {"grainGroup", kOfxParamTypeGroup, "Film Grain", {}, {}},
      {"grainSizeScale", kOfxParamTypeDouble, "Size", 1, {{1, 12}}},
      {"grainAmount", kOfxParamTypeDouble, "Amount", 20, {{0, 100}}},
      {"grainResolutionFactor", kOfxParamTypeDouble, "Film Resolution", 50, {{0, 100}}},
      {"grainShadows", kOfxParamTypeDouble, "Shadows", 50, {{0, 100}}},
      {"grainMidtones", kOfxParamTypeDouble, "Midtones", 75, {{0, 100}}},
      {"grainHighlights", kOfxParamTypeDouble, "Highlights", 50, {{0, 100}}},
      {"grainColorAmount", kOfxParamTypeDouble, "Chroma", 50, {{0, 100}}},
      {"grainClusterSize", kOfxParamTypeDouble, "Uniformity", 1.6, {{0.4, 3}}, true},
      {"grainIsClustered", kOfxParamTypeBoolean, "Clustered", 1, {}, true},
      {"grainEnabled", kOfxParamTypeBoolean, "Enable", 1, {}},
  };
  for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
    SCOPED_TRACE(context);
    auto effect = plugin_->describe_in_context(context);
    ASSERT_TRUE(effect) << effect.error().message();
    const auto& params = (*effect)->params().params();
    ASSERT_EQ(params.size(), std::size(expected));
    for (size_t i = 0; i < params.size(); ++i) {
      const host::Param& param = *params[i];
      const Expected& e = expected[i];
      SCOPED_TRACE(e.name);
      EXPECT_EQ(param.name(), e.name);
      EXPECT_EQ(param.type(), e.type);
      EXPECT_EQ(param.props().get_string(kOfxPropLabel), e.label);
      EXPECT_EQ(param.props().get_int(kOfxParamPropSecret) != 0, e.secret);
      if (e.default_value) EXPECT_NEAR(param.default_value().numbers[0], *e.default_value, 1e-6);
      if (e.range) {
        EXPECT_NEAR(param.props().get_double(kOfxParamPropMin), e.range->first, 1e-6);
        EXPECT_NEAR(param.props().get_double(kOfxParamPropMax), e.range->second, 1e-6);
        EXPECT_NEAR(param.props().get_double(kOfxParamPropDisplayMin), e.range->first, 1e-6);
        EXPECT_NEAR(param.props().get_double(kOfxParamPropDisplayMax), e.range->second, 1e-6);
      }
      // Every grain parameter hangs under the grain group and is on the page; the group is not.
      if (param.name() != "main_page" && param.name() != "grainGroup")
        EXPECT_EQ(param.props().get_string(kOfxParamPropParent), "grainGroup");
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
