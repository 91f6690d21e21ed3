// What a host sees of the expand, vignette, film breath, gate weave and blur contexts: their
// parameters in page order, their Enable defaults under both second masks, the overlay, the edits
// that change other parameters (the blur gang alone) and a project that is reopened.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ofx/plugin/tests/context_host.h"
#include "ofxImageEffect.h"
#include "ofxInteract.h"

namespace velumbra::ofx::testing {
namespace {

// Loads a plug-in bundle once for each suite with call tracing on, then checks what it declares in
// the filter context and how its instances react to edits. The bundle is a template argument, so
// each alias below is a suite of its own, started with its own bundle before its first test.
// Declaration tests read the effect that described() returns. Behaviour tests make a fresh
// instance, so edits in one do not carry into another. The host's call trace is shared by a whole
// suite, so write counts are only meaningful as differences.
template <const char* const* Bundle>
class BundleTest : public PluginHostTest {
 protected:
  // Replaces the fixture's default start. gtest runs it once before the suite's first test, so
  // host_ and plugin_ are set when the helpers below use them.
  static void SetUpTestSuite() {
    host::HostOptions options;
    options.trace = true;  // to count the plug-in's own writes
    start(*Bundle, options);
  }
  // Returns a running total over the whole trace, not the writes of one edit: take it before and
  // after and subtract. Only calls named exactly paramSetValue count.
  static size_t plugin_writes() {
    const auto calls = host_->calls();
    return std::count_if(calls.begin(), calls.end(), [](const host::Call& c) { return c.function == "paramSetValue"; });
  }

  // The first star unwraps the result, the second follows the pointer it holds. It uses EXPECT
  // because gtest's fatal assertions work only in functions returning void.
  const host::Effect& described() {
    auto effect = plugin_->describe_in_context(kOfxImageEffectContextFilter);
    EXPECT_TRUE(effect) << effect.error().message();
    return **effect;
  }
  // Keeps the order in which the parameters were declared, so comparing the list also checks the
  // page order. Hidden groups are listed too, since nothing here looks at the secret property.
  static std::vector<std::string> groups(const host::Effect& effect) {
    std::vector<std::string> names;
    for (const auto& param : effect.params().params())
      if (param->type() == kOfxParamTypeGroup) names.push_back(param->name());
    return names;
  }
  // A plug-in announces an overlay through a pointer on its main descriptor, so this does not
  // depend on a context having been described.
  static bool has_overlay() {
    return plugin_->descriptor().props().get_pointer(kOfxImageEffectPluginPropOverlayInteractV1) != nullptr;
  }
};

// Named constants are needed here because a string literal cannot itself be a template argument;
// the fixtures take the address of these pointers and read the path through it.
constexpr const char* look_bundle = VELUMBRA_LOOK_BUNDLE;
constexpr const char* look_on_bundle = VELUMBRA_LOOK_ON_BUNDLE;
constexpr const char* blur_bundle = VELUMBRA_BLUR_BUNDLE;
constexpr const char* blur_off_bundle = VELUMBRA_BLUR_OFF_BUNDLE;
using LookDescribeTest = BundleTest<&look_bundle>;
using LookOnDescribeTest = BundleTest<&look_on_bundle>;
using BlurDescribeTest = BundleTest<&blur_bundle>;
using BlurOffDescribeTest = BundleTest<&blur_off_bundle>;

TEST_F(LookDescribeTest, DeclaresEachContextsTableInPageOrder) {
  const host::Effect& effect = described();
  // The film print groups are declared hidden for film breath, which drifts their values.
  EXPECT_EQ(groups(effect), (std::vector<std::string>{"expandGroup", "printCorrectionGroup", "colorHeadGroup",
                                                      "grainGroup", "vignetteGroup", "filmBreath", "gateWeave"}));
  // A row gives name, type, labels, hint, default, range and step, with a final true for a hidden
  // parameter. So blackPoint starts at 0 and runs from -20 to 30 in steps of 1. The film print
  // groups have no rows: only their presence and position are checked, above.
  const ParamExpectation expected[] = {
      {"expandGroup", kOfxParamTypeGroup, same("Expand"), "Expand", {}, {}, {}},
      {"blackPoint", kOfxParamTypeDouble, same("Black Point"), "Apply black point correction", 0, {{-20, 30}}, 1},
      {"whitePoint", kOfxParamTypeDouble, same("White Point"), "Apply white point correction", 100, {{30, 120}}, 1},
      {"colorMode", kOfxParamTypeChoice, same("Color Mode"), "Choose Expanding Color Mode", 0, {}, {}},
      {"expandEnabled", kOfxParamTypeBoolean, same("Enabled"), "", 1, {}, {}},
      {"vignetteGroup", kOfxParamTypeGroup, same("Vignette"), "Vignette", {}, {}, {}},
      {"vignetteExposure", kOfxParamTypeDouble, same("Exposure"), "Apply Vignette Exposure", -0.25, {{-2, 2}}, 1},
      {"vignetteGradientSize", kOfxParamTypeDouble, same("Size"), "Apply Vignette Size", 50, {{0, 100}}, 1},
      {"vignetteGradientFeather", kOfxParamTypeDouble, same("Feather"), "Apply Vignette Feather", 100, {{0, 100}}, 1},
      {"vignettePositionInteraction", kOfxParamTypeBoolean, same("Interaction"), "", 0, {}, {}, true},
      {"vignetteRatio", kOfxParamTypeDouble, same("Aspect Ratio"), "Apply Vignette Aspect Ratio", 0, {{-100, 100}}, 1},
      {"vignettePosition", kOfxParamTypeDouble2D, {"Center", nullptr, nullptr}, "Position of Vignette Center", 0, {},
       {}},
      {"vignetteEnabled", kOfxParamTypeBoolean, same("Enable"), "", 0, {}, {}},
      {"filmBreath", kOfxParamTypeGroup, same("Film Breath"), "Film Breath", {}, {}, {}},
      {"filmBreathPeriod", kOfxParamTypeInteger, same("Period"), "Breath Duration In Frames", 3, {}, {}},
      {"filmBreathExposure", kOfxParamTypeDouble, same("Exposure"), "Exposure Breath", 10, {{0, 100}}, 1},
      {"filmBreathContrast", kOfxParamTypeDouble, same("Tonal Contrast"), "Tonal Contrast Breath", 10, {{0, 100}}, 1},
      {"filmBreathColor", kOfxParamTypeDouble, same("Color"), "Color Breath", 10, {{0, 100}}, 1},
      {"filmBreathImpact", kOfxParamTypeDouble, same("Impact"), "Total Impact Breath", 100, {{0, 100}}, 1},
      {"filmBreathEnabled", kOfxParamTypeBoolean, same("Enabled"), "", 0, {}, {}},
      {"gateWeave", kOfxParamTypeGroup, same("Gate Weave"), "Gate Weave", {}, {}, {}},
      {"gateWeavePeriod", kOfxParamTypeInteger, same("Period"), "Gate Weave Duration In Frames", 3, {}, {}},
      {"gateWeaveOffset", kOfxParamTypeDouble, same("Translation"), "Translation Gate Weave Impact", 10, {{0, 100}}, 1,
       true},
      {"gateWeaveOffset_x", kOfxParamTypeDouble, same("Translation X"), "Horizontal translation Gate Weave Impact", 10,
       {{0, 100}}, 1},
      {"gateWeaveOffset_y", kOfxParamTypeDouble, same("Translation Y"), "Vertical translation Gate Weave Impact", 10,
       {{0, 100}}, 1},
      {"gateWeaveRotate", kOfxParamTypeDouble, same("Rotation"), "Rotation Gate Weave Impact", 5, {{0, 100}}, 1},
      {"gateWeaveImpact", kOfxParamTypeDouble, same("Impact"), "Total Impact Gate Weave", 100, {{0, 100}}, 1},
      {"gateWeaveKeepSize", kOfxParamTypeBoolean,
       {"Auto Zoom", "Zoom and Keep Source Size", "Zoom and Keep Source Size"}, "", 1, {}, {}},
      {"gateWeaveEnabled", kOfxParamTypeBoolean, same("Enabled"), "", 0, {}, {}},
  };
  for (const ParamExpectation& e : expected) {
    SCOPED_TRACE(e.name);
    const host::Param* param = effect.params().find(e.name);
    // find returns null for an undeclared name, so this must stop the test before the dereference
    // below.
    ASSERT_TRUE(param);
    expect_param(*param, e);
  }
  // The rows of the two periods give no range, so their limits are checked here. Both names passed
  // the ASSERT in the loop above, so find has a result to follow.
  for (const char* name : {"filmBreathPeriod", "gateWeavePeriod"}) {
    const host::PropertySet& props = effect.params().find(name)->props();
    EXPECT_EQ(props.get_int(kOfxParamPropMin), 1) << name;
    EXPECT_EQ(props.get_int(kOfxParamPropMax), 120) << name;
  }
  // The two groups of stage switches and sliders the user opens first; the others as the host likes.
  EXPECT_EQ(effect.params().find("expandGroup")->props().get_int(kOfxParamPropGroupOpen), 1);

  const host::PropertySet& mode = effect.params().find("colorMode")->props();
  // The order matters as much as the words: a choice's value is its position, so Luma is 1 and the
  // default 0 is Normal.
  EXPECT_EQ(mode.get_strings(kOfxParamPropChoiceOption), (std::vector<std::string>{"Normal", "Luma"}));
  EXPECT_EQ(mode.get_int(kOfxParamPropPersistant), 1);
  EXPECT_EQ(mode.get_int(kOfxParamPropAnimates), 0);

  const host::PropertySet& centre = effect.params().find("vignettePosition")->props();
  EXPECT_EQ(centre.get_string(kOfxParamPropDoubleType), kOfxParamDoubleTypeXYAbsolute);
  // Only the default is given in normalised coordinates; the value itself is an absolute position.
  EXPECT_EQ(centre.get_string(kOfxParamPropDefaultCoordinateSystem), kOfxParamCoordinatesNormalised);
  // Never asked for (a host of the plain standard has no such property).
  if (centre.has(kOfxParamPropUseHostOverlayHandle)) {
    EXPECT_EQ(centre.get_int(kOfxParamPropUseHostOverlayHandle), 0);
  }
  for (const char* name : {"expandEnabled", "vignetteEnabled", "filmBreathEnabled", "gateWeaveKeepSize",
                           "gateWeaveEnabled"}) {
    EXPECT_EQ(effect.params().find(name)->props().get_int(kOfxParamPropAnimates), 0) << name;
  }
  EXPECT_TRUE(has_overlay());
}

TEST_F(LookOnDescribeTest, SecondMaskSwitchesTheStagesOn) {
  // The vignette, film breath and gate weave switches default to 0 in LookDescribeTest, while
  // expand is on in both.
  expect_defaults(described(), {{"expandEnabled", 1}, {"vignetteEnabled", 1}, {"filmBreathEnabled", 1},
                                {"gateWeaveEnabled", 1}, {"grainEnabled", 1}});
}

TEST_F(BlurDescribeTest, BlurAndExpandEachHaveTheirGroup) {
  const host::Effect& effect = described();
  EXPECT_EQ(groups(effect), (std::vector<std::string>{"expandGroup", "blurGroup"}));
  // All three radii start at 4 with the gang on, so they are in step before the first edit.
  const ParamExpectation expected[] = {
      {"blurGroup", kOfxParamTypeGroup, same("Blur"), "Blur", {}, {}, {}},
      {"blurRRadius", kOfxParamTypeDouble, same("Red Radius"), "Apply Blur Red Channel", 4, {{0, 120}}, 1},
      {"blurGRadius", kOfxParamTypeDouble, same("Green Radius"), "Apply Blur Green Channel", 4, {{0, 120}}, 1},
      {"blurBRadius", kOfxParamTypeDouble, same("Blue Radius"), "Apply Blur Blue Channel", 4, {{0, 120}}, 1},
      {"blurGang", kOfxParamTypeBoolean, same("Gang"), "", 1, {}, {}},
      {"blurEnabled", kOfxParamTypeBoolean, same("Enabled"), "", 1, {}, {}},  // second mask: the blur bit alone
      {"blurLegacy", kOfxParamTypeBoolean, same("Legacy"), "", 0, {}, {}},
  };
  for (const ParamExpectation& e : expected) {
    SCOPED_TRACE(e.name);
    const host::Param* param = effect.params().find(e.name);
    ASSERT_TRUE(param);
    expect_param(*param, e);
    if (param->type() == kOfxParamTypeBoolean) {
      EXPECT_EQ(param->props().get_int(kOfxParamPropAnimates), 0);
    }
  }
  EXPECT_EQ(effect.params().find("blurGroup")->props().get_int(kOfxParamPropGroupOpen), 1);
  // The group list only proves that both groups exist; these two lines check that a slider of each
  // stage sits in its own group.
  EXPECT_EQ(effect.params().find("blurRRadius")->props().get_string(kOfxParamPropParent), "blurGroup");
  EXPECT_EQ(effect.params().find("blackPoint")->props().get_string(kOfxParamPropParent), "expandGroup");
  EXPECT_FALSE(has_overlay());
}

TEST_F(BlurOffDescribeTest, BlurStartsOffBesideAnotherSecondMaskBit) {
  expect_defaults(described(), {{"blurEnabled", 0}, {"expandEnabled", 1}});
}

// Each step starts from the values the previous one left, so the order of the table matters.
TEST_F(BlurDescribeTest, GangedRadiiFollowTheEditedOne) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  auto radii = [&] {
    return std::vector<double>{value_of(*instance, "blurRRadius"), value_of(*instance, "blurGRadius"),
                               value_of(*instance, "blurBRadius")};
  };
  struct Step {
    const char* name;
    const char* value;
    std::vector<double> radii;
    size_t writes;  // the followers alone: their own change reports move nothing further
  };
  // With the gang on, setting green to 10 makes the plug-in write red and blue: 2 writes. With it
  // off, red 4 leaves the others at 2.5 with 0 writes. Switching it on again keeps 4, 7, 9 until
  // red is set to 6, which pulls green and blue to 6.
  const Step steps[] = {
      {"blurGRadius", "10", {10, 10, 10}, 2},  // ganged from the start
      {"blurBRadius", "2.5", {2.5, 2.5, 2.5}, 2},
      {"blurGang", "false", {2.5, 2.5, 2.5}, 0},
      {"blurRRadius", "4", {4, 2.5, 2.5}, 0},  // independent
      {"blurGRadius", "7", {4, 7, 2.5}, 0},
      {"blurBRadius", "9", {4, 7, 9}, 0},
      {"blurGang", "true", {4, 7, 9}, 0},  // switching the gang on aligns nothing
      {"blurRRadius", "6", {6, 6, 6}, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.name) + "=" + step.value);
    // The user's own edit is not part of the count, as the steps that expect 0 writes show.
    const size_t before = plugin_writes();
    set(*instance, {{step.name, step.value}});
    EXPECT_EQ(radii(), step.radii);
    EXPECT_EQ(plugin_writes() - before, step.writes);
  }
}

TEST_F(LookDescribeTest, EditsChangeNoOtherParameter) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  const host::Effect& effect = described();
  // Groups, pages and other parameters without a value are skipped. Both snapshots walk the same
  // declared list, so equal positions mean the same parameter.
  auto values = [&] {
    std::vector<host::ParamValue> all;
    for (const auto& param : effect.params().params())
      if (param->info().kind != host::ValueKind::none) all.push_back(*instance->param_value(param->name()));
    return all;
  };
  // Each edit has to differ from the value already held, or the count of changed parameters would
  // be 0 and the test would fail.
  const std::pair<const char*, const char*> edits[] = {
      {"blackPoint", "12"},          {"colorMode", "Luma"},         {"expandEnabled", "false"},
      {"vignetteExposure", "-1"},    {"vignettePosition", "0.2,0.3"}, {"vignetteEnabled", "true"},
      {"filmBreathPeriod", "7"},     {"filmBreathExposure", "40"},  {"filmBreathEnabled", "true"},
      {"gateWeaveOffset_x", "30"},   {"gateWeaveKeepSize", "false"}, {"gateWeaveEnabled", "true"},
  };
  for (const auto& [name, text] : edits) {
    SCOPED_TRACE(name);
    // Taken anew for each edit, because earlier edits stay in the instance.
    std::vector<host::ParamValue> expected = values();
    set(*instance, {{name, text}});
    std::vector<host::ParamValue> after = values();
    ASSERT_EQ(after.size(), expected.size());
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i) changed += after[i] != expected[i];
    // A count of 0 means the edit was lost, 2 or more that another parameter moved with it. A 2D
    // position counts once, even when both coordinates change.
    EXPECT_EQ(changed, 1u);
  }
}

TEST_F(LookDescribeTest, AReopenedProjectKeepsItsValues) {
  auto saved = make_instance();
  ASSERT_TRUE(saved);
  set(*saved, {{"colorMode", "Luma"}, {"blackPoint", "12"}, {"vignettePosition", "0.5,-0.25"},
               {"gateWeavePeriod", "9"}, {"whitePoint", "90"}});
  // A value the host does not keep with the project comes back as its default.
  saved->effect().params().find("whitePoint")->props().set(kOfxParamPropPersistant, {0});
  auto reopened = plugin_->reopen_instance(*saved);
  ASSERT_TRUE(reopened) << reopened.error().message();
  EXPECT_EQ(value_of(**reopened, "colorMode"), 1);
  EXPECT_EQ(value_of(**reopened, "blackPoint"), 12);
  // Index 1 is the second coordinate. The negative value must come back as it was, not clamped to
  // the frame.
  EXPECT_EQ(value_of(**reopened, "vignettePosition", 1), -0.25);
  EXPECT_EQ(value_of(**reopened, "gateWeavePeriod"), 9);
  // The project was saved with 90, but with persistence switched off the declared default of 100
  // returns.
  EXPECT_EQ(value_of(**reopened, "whitePoint"), 100);
}

}  // namespace
}  // namespace velumbra::ofx::testing
