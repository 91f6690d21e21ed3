// What a host sees of the shipped effect: its description and exactly its parameters.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ofx/plugin/tests/plugin_host.h"
#include "ofxGPURender.h"
#include "ofxImageEffect.h"
#include "ofxInteract.h"

namespace velumbra::ofx::testing {
namespace {

// Loads the shipped bundle once for the suite and reads back what the plug-in declared about
// itself, without making an instance or rendering a frame. The first test reads the plug-in's own
// descriptor; the others ask the plug-in to describe itself in a context and inspect the
// parameters and clips that come back. Expected values are written out in full, so a changed
// label, default or range has to be changed here too.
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
  // The version label carries the effect's id, not a version number; the number shows in the
  // labels above.
  EXPECT_EQ(props.get_string(kOfxPropVersionLabel), effect_id);
  // Lists are compared as ordered vectors, so the filter context must be declared before the
  // general one, and an extra context fails as well.
  EXPECT_EQ(props.get_strings(kOfxImageEffectPropSupportedContexts),
            (std::vector<std::string>{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
  EXPECT_EQ(props.get_strings(kOfxImageEffectPropSupportedPixelDepths),
            (std::vector<std::string>{kOfxBitDepthFloat}));
  EXPECT_EQ(props.get_string(kOfxImageEffectPluginRenderThreadSafety), kOfxImageEffectRenderFullySafe);
  // Without OpenCL on the host both properties must be absent altogether: has() would find one
  // that was set to "false" too.
  if (host_renders_opencl()) {
    EXPECT_EQ(props.get_string(kOfxImageEffectPropOpenCLRenderSupported), "true");
    EXPECT_EQ(props.get_string(kOfxImageEffectPropNoSpatialAwareness), "true");
  } else {
    EXPECT_FALSE(props.has(kOfxImageEffectPropOpenCLRenderSupported));
    EXPECT_FALSE(props.has(kOfxImageEffectPropNoSpatialAwareness));
  }
  // Each render call draws its own grain, so strips of one frame rendered apart could not agree.
  EXPECT_EQ(props.get_int(kOfxImageEffectPluginPropHostFrameThreading), 0);
  // No vignette, so no overlay for its centre.
  EXPECT_EQ(props.get_pointer(kOfxImageEffectPluginPropOverlayInteractV1), nullptr);
  // These are the 4 and 1 of "4.1.0" in the labels above, so a new version changes both places.
  EXPECT_EQ(plugin_->major(), 4u);
  EXPECT_EQ(plugin_->minor(), 1u);
}

TEST_F(DescribeTest, DeclaresExactlyTheShippedParameters) {
  // Rows stand in declaration order, since the loop below pairs them with the effect's parameters
  // by index.
  const ParamExpectation expected[] = {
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
  // Both contexts are held to the same table, so a parameter declared in only one of them fails.
  for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
    SCOPED_TRACE(context);
    auto effect = plugin_->describe_in_context(context);
    ASSERT_TRUE(effect) << effect.error().message();
    const auto& params = (*effect)->params().params();
    // Stops the test here on a mismatch, because the loop uses the same index in both lists and a
    // longer parameter list would read past the table.
    ASSERT_EQ(params.size(), std::size(expected));
    for (size_t i = 0; i < params.size(); ++i) {
      SCOPED_TRACE(expected[i].name);
      expect_param(*params[i], expected[i]);
      // Every grain parameter hangs under the grain group and is on the page; the group is not.
      if (params[i]->name() != "main_page" && params[i]->name() != "grainGroup") {
        EXPECT_EQ(params[i]->props().get_string(kOfxParamPropParent), "grainGroup");
      }
    }
    // Index 0 is the page because main_page is the first row of the table.
    const auto children = params[0]->props().get_strings(kOfxParamPropPageChild);
    // The page itself and the group are left out: 12 rows give 10 children.
    EXPECT_EQ(children.size(), std::size(expected) - 2);
    EXPECT_EQ(std::count(children.begin(), children.end(), "grainGroup"), 0);
    // Only clips Source and Output, RGBA each.
    const auto& clips = (*effect)->clips();
    ASSERT_EQ(clips.size(), 2u);
    for (const auto& clip : clips) {
      // A one-element list, so a clip that also took alpha or RGB would fail.
      EXPECT_EQ(clip->props().get_strings(kOfxImageEffectPropSupportedComponents),
                (std::vector<std::string>{kOfxImageComponentRGBA}));
    }
  }
}

TEST_F(DescribeTest, EnableDoesNotAnimate) {
  auto effect = plugin_->describe_in_context(kOfxImageEffectContextFilter);
  ASSERT_TRUE(effect);
  const host::Param* enabled = (*effect)->params().find("grainEnabled");
  // find() gives a pointer that is dereferenced next, so a missing parameter has to end the test
  // here.
  ASSERT_TRUE(enabled);
  EXPECT_EQ(enabled->props().get_int(kOfxParamPropAnimates), 0);
  // Though it holds one value for the whole clip, switching it must still make the host render
  // again.
  EXPECT_EQ(enabled->props().get_int(kOfxParamPropEvaluateOnChange), 1);
}

}  // namespace
}  // namespace velumbra::ofx::testing
