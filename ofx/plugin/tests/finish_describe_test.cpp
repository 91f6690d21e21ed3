// What a host sees of the halation, bloom, false colour, output and export contexts: their
// parameters in page order under each second mask, the Mask Mode checkboxes that follow their
// stage's Enable, the limiter and gain kept in order, and a project that is reopened.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofx/plugin/tests/context_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {
namespace {

// Describes three builds of the plugin through a test host and drives live instances of one or two
// of them, checking what the host is told and what an edit changes. Each build is picked by a
// bundle path given as a template argument, so the three aliases are separate fixture types. The
// describe tests read properties from described(), while the behaviour tests make an instance,
// edit it with set() and read values or the enabled flag back. Within a behaviour test the steps
// build on each other, because one instance carries its state from edit to edit.
template <const char* const* Bundle>
class BundleTest : public BundleHostTest<Bundle> {
 protected:
  // Keeps the order in which the effect lists its parameters, so comparing the result with a fixed
  // vector checks order as well as presence, and an extra name fails too.
  static std::vector<std::string> names_of(const host::Effect& effect, const char* type) {
    std::vector<std::string> names;
    for (const auto& param : effect.params().params())
      if (param->type() == type) names.push_back(param->name());
    return names;
  }
  // A missing parameter fails the test here and yields -1, which equals neither 0 nor 1, the
  // values the callers compare with. The test goes on instead of reading through a null pointer.
  static int property(const host::Effect& effect, const char* name, const char* property) {
    const host::Param* param = effect.params().find(name);
    EXPECT_TRUE(param) << name;
    return param ? param->props().get_int(property) : -1;
  }
  // Whether the user may edit the parameter now.
  static bool editable(host::Instance& instance, const char* name) {
    // Reads the flag from the instance's own effect, not from the description, because the plugin
    // changes it per instance while the user edits.
    return property(instance.effect(), name, kOfxParamPropEnabled) != 0;
  }
};

// A string literal cannot be a template argument, but the address of a constant with static
// storage can. That is why these are named pointers and the aliases pass their addresses.
constexpr const char* finish_bundle = VELUMBRA_FINISH_BUNDLE;
constexpr const char* finish_on_bundle = VELUMBRA_FINISH_ON_BUNDLE;
constexpr const char* false_color_bundle = VELUMBRA_FALSE_COLOR_BUNDLE;
using FinishDescribeTest = BundleTest<&finish_bundle>;
using FinishOnDescribeTest = BundleTest<&finish_on_bundle>;
using FalseColorDescribeTest = BundleTest<&false_color_bundle>;

// One table serves two checks: each row is compared with its parameter, and the rows without the
// groups give the expected page order. A new control must therefore be entered at the place where
// the page shows it.
TEST_F(FinishDescribeTest, DeclaresEachContextsTableInPageOrder) {
  const host::Effect& effect = described();
  // The list must match in full, so grainGroup appears here although the table below has no rows
  // for it.
  EXPECT_EQ(names_of(effect, kOfxParamTypeGroup),
            (std::vector<std::string>{"grainGroup", "halationGroup", "bloomGroup", "falseColorGroup", "outputGroup",
                                      "exportGroup"}));
  // Groups and the push button leave default and range empty, as they hold no value. A checkbox
  // has a default but no range, and the default of the choice is an index, so 0 means the first
  // size.
  const ParamExpectation expected[] = {
      {"halationGroup", kOfxParamTypeGroup, {"Halation", "Halation", "Processing Halation From Red Wave Components"},
       "Halation", {}, {}, {}},
      {"halationExposureThresholdLow", kOfxParamTypeDouble, same("Source Limiter"), "Set Source Brightness Limiter", 0,
       {{0, 100}}, 1},
      {"halationExposureThresholdHigh", kOfxParamTypeDouble, same("Background Gain"), "Set Background Gain Level", 80,
       {{0, 100}}, 1},
      {"halationEdgeBlending", kOfxParamTypeDouble, same("Smoothness"), "Set Halation Smoothness", 0, {{0, 100}}, 1},
      {"halationDiffusion", kOfxParamTypeDouble, same("Local Diffusion"), "Apply Local Halation Diffusion", 15,
       {{0, 100}}, 1},
      {"halationSaveLights", kOfxParamTypeDouble, same("Global Diffusion"), "Apply Global Halation and Scattering", 15,
       {{0, 100}}, 1},
      {"halationPower", kOfxParamTypeDouble, same("Amplify"), "Apply Halation Amplify", 40, {{0, 100}}, 1},
      {"halationHue", kOfxParamTypeDouble, same("Hue"), "Apply Halation Hue", 50, {{0, 100}}, 1},
      // Hidden without its own bit of the first mask.
      {"halationDefringe", kOfxParamTypeDouble, same("Blue Comp."), "Set Blue Compensation under Halation", 0,
       {{0, 100}}, 1, true},
      {"halationOpacity", kOfxParamTypeDouble, same("Impact"), "Apply Halation Impact", 80, {{0, 100}}, 1},
      {"halationMaskMode", kOfxParamTypeBoolean, same("Mask Mode"), "", 0, {}, {}},
      {"halationEnabled", kOfxParamTypeBoolean, same("Enabled"), "", 0, {}, {}},
      {"bloomGroup", kOfxParamTypeGroup, same("Bloom"), "Bloom", {}, {}, {}},
      {"bloomHighlightsThreshold", kOfxParamTypeDouble, same("Highlights"), "Apply Highlights Threshold", 80,
       {{0, 100}}, 1},
      {"bloomFalloff", kOfxParamTypeDouble, same("Source Limiter"), "Apply Source Limiter Level", 80, {{0, 100}}, 1},
      {"bloomDetails", kOfxParamTypeDouble, same("Details"), "Apply Details Filter", 75, {{0, 100}}, 1},
      {"bloomDiffusionDepth", kOfxParamTypeDouble, same("Diffusion"), "Apply Diffusion Depth", 30, {{0, 100}}, 1},
      {"bloomAmplifyBrightness", kOfxParamTypeDouble, same("Amplify"), "Apply Amplify Emitter Brightness", 25,
       {{0, 100}}, 1},
      {"bloomLightsMaskLevel", kOfxParamTypeDouble, same("Save Lights"), "Apply Save Lights Level", 80, {{0, 100}}, 1},
      {"bloomSaturation", kOfxParamTypeDouble, same("Saturation"), "Apply Bloom Saturation Level", 100, {{0, 100}},
       1},
      {"bloomImpact", kOfxParamTypeDouble, same("Impact"), "Apply Bloom Impact", 80, {{0, 100}}, 1},
      {"bloomMaskMode", kOfxParamTypeBoolean, same("Mask Mode"), "", 0, {}, {}},
      {"bloomCorrectionEnabled", kOfxParamTypeBoolean, same("Enabled"), "", 0, {}, {}},
      {"falseColorGroup", kOfxParamTypeGroup, same("False Color"), "False Color Group", {}, {}, {}},
      {"falseColorEnabled", kOfxParamTypeBoolean, {"IRE, 16 zones", "Check False Colors", "Check False Colors"}, "",
       0, {}, {}},
      {"outputGroup", kOfxParamTypeGroup, same("Output"), "Output Group", {}, {}, {}},
      {"outputImpact", kOfxParamTypeDouble, same("Total Impact"), "Apply global film impact correction", 100,
       {{0, 100}}, 1},
      {"exportGroup", kOfxParamTypeGroup, same("LUT Generator"), "LUT Generator Group", {}, {}, {}},
      {"exportDisableInputTransform", kOfxParamTypeBoolean, same("Disable Input Transform"), "", 0, {}, {}},
      {"sizeSelector", kOfxParamTypeChoice, same("LUT Size"), "LUT Size", 0, {}, {}},
      {"exportButton", kOfxParamTypePushButton, same("Export LUT"),
       "LUT includes all currently enabled plugin settings (except Grain, Bloom, Halation and Vignette effects).", {},
       {}, {}},
  };
  // Ends up with 26 names: 11 for halation, 10 for bloom, one each for false colour and output,
  // and 3 for export. The hidden halationDefringe is among them, since a hidden control still
  // keeps its place on the page.
  std::vector<std::string> page_order;
  for (const ParamExpectation& e : expected) {
    SCOPED_TRACE(e.name);
    const host::Param* param = effect.params().find(e.name);
    // Stops the test when the name is missing, because the next line dereferences the pointer.
    ASSERT_TRUE(param);
    expect_param(*param, e);
    if (param->type() != kOfxParamTypeGroup) page_order.push_back(e.name);
  }
  // The page lists the grain rows, then these in their order.
  std::vector<std::string> page = names_of(effect, kOfxParamTypePage);
  // Must be fatal, since page[0] is read next. The lookup there needs no check of its own, as the
  // name was just taken from the same parameter set.
  ASSERT_EQ(page.size(), 1u);
  std::vector<std::string> children = effect.params().find(page[0])->props().get_strings(kOfxParamPropPageChild);
  // Guards the subtraction below: with fewer children than expected rows, the start of the tail
  // would lie before the beginning of the vector.
  ASSERT_GE(children.size(), page_order.size());
  // Only the last 26 children are compared, so the number of grain rows ahead of them can change
  // without touching this test.
  EXPECT_EQ(std::vector<std::string>(children.end() - page_order.size(), children.end()), page_order);

  for (const char* closed : {"falseColorGroup", "outputGroup", "exportGroup"})
    EXPECT_EQ(property(effect, closed, kOfxParamPropGroupOpen), 0) << closed;
  // These controls choose a mode or an option and must hold one value for the whole clip, so the
  // host may not offer keyframes for them.
  for (const char* name : {"halationMaskMode", "halationEnabled", "bloomMaskMode", "bloomCorrectionEnabled",
                           "falseColorEnabled", "exportDisableInputTransform", "sizeSelector"})
    EXPECT_EQ(property(effect, name, kOfxParamPropAnimates), 0) << name;
  // Export options change no frame: an edit asks for no render; the size is kept with a project.
  for (const char* name : {"exportDisableInputTransform", "sizeSelector"})
    EXPECT_EQ(property(effect, name, kOfxParamPropEvaluateOnChange), 0) << name;
  // The order of the options matters, because the stored value is an index: "Normal (33x33x33)"
  // has to stay second for the reopened project below to read 1.
  const host::PropertySet& size = effect.params().find("sizeSelector")->props();
  EXPECT_EQ(size.get_strings(kOfxParamPropChoiceOption),
            (std::vector<std::string>{"Small (17x17x17)", "Normal (33x33x33)"}));
  EXPECT_EQ(size.get_int(kOfxParamPropPersistant), 1);
  EXPECT_EQ(effect.params().find("exportButton")->props().get_string(kOfxParamPropParent), "exportGroup");
}

// The same parameters as in the finish bundle, but with other defaults: both light stages start at
// 1 instead of 0, and halationDefringe, which the table above expects hidden, is shown.
TEST_F(FinishOnDescribeTest, SecondMaskSwitchesTheLightStagesOnAndBlueCompShows) {
  const host::Effect& effect = described();
  // The false colour check starts off whatever the masks say.
  expect_defaults(effect, {{"halationEnabled", 1}, {"bloomCorrectionEnabled", 1}, {"falseColorEnabled", 0}});
  EXPECT_EQ(property(effect, "halationDefringe", kOfxParamPropSecret), 0);
  // Open only when the false colour is the one stage on by default.
  EXPECT_EQ(property(effect, "falseColorGroup", kOfxParamPropGroupOpen), 0);
}

// The exact group list also proves that the grain, halation, bloom and export groups are absent.
// The group starts open even though its checkbox starts at 0.
TEST_F(FalseColorDescribeTest, FalseColourAloneOpensItsGroup) {
  const host::Effect& effect = described();
  EXPECT_EQ(names_of(effect, kOfxParamTypeGroup), (std::vector<std::string>{"falseColorGroup", "outputGroup"}));
  EXPECT_EQ(property(effect, "falseColorGroup", kOfxParamPropGroupOpen), 1);
  expect_defaults(effect, {{"falseColorEnabled", 0}});
}

// Every step checks both Mask Modes, so an edit that wrongly touched the other stage would show.
// Switching halation off in the fourth row, for example, must leave the bloom checkbox editable.
TEST_F(FinishDescribeTest, MaskModeFollowsEnableFromCreationOn) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  struct Step {
    // Null in the first row means no edit: it checks the state straight after creation.
    const char* enable;
    const char* value;
    bool halation;  // whether each Mask Mode may be edited afterwards
    bool bloom;
  };
  const Step steps[] = {
      {nullptr, nullptr, false, false},  // both stages start off
      {"halationEnabled", "true", true, false},
      {"bloomCorrectionEnabled", "true", true, true},
      {"halationEnabled", "false", false, true},
      {"bloomCorrectionEnabled", "false", false, false},
  };
  for (const Step& step : steps) {
    // The test for null comes first because building a std::string from a null pointer is
    // undefined.
    SCOPED_TRACE(step.enable ? std::string(step.enable) + "=" + step.value : "created");
    if (step.enable) set(*instance, {{step.enable, step.value}});
    EXPECT_EQ(editable(*instance, "halationMaskMode"), step.halation);
    EXPECT_EQ(editable(*instance, "bloomMaskMode"), step.bloom);
  }
  // A render leaves the checkboxes as the edits left them (the host sees no parameter change).
  set(*instance, {{"halationEnabled", "true"}, {"grainEnabled", "false"}});
  // The last row left both stages off and the edit above turned only halation on, so true for
  // halation and false for bloom is expected here and again after reopening.
  ASSERT_TRUE(instance->render(flat(8, 8, 0.5f), {}));
  EXPECT_TRUE(editable(*instance, "halationMaskMode"));
  EXPECT_FALSE(editable(*instance, "bloomMaskMode"));

  // A project reopened with a stage on starts with its Mask Mode editable.
  auto reopened = plugin_->reopen_instance(*instance);
  ASSERT_TRUE(reopened) << reopened.error().message();
  // The first star unwraps the result, the second the pointer to the instance it holds.
  EXPECT_TRUE(editable(**reopened, "halationMaskMode"));
  EXPECT_FALSE(editable(**reopened, "bloomMaskMode"));
}

// No edit is made here, so the enabled flags can only come from the defaults applied when the
// instance is created.
TEST_F(FinishOnDescribeTest, MaskModeStartsEditableWithItsStageOn) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  EXPECT_TRUE(editable(*instance, "halationMaskMode"));
  EXPECT_TRUE(editable(*instance, "bloomMaskMode"));
}

// The rule is limiter <= gain. The control just edited keeps its new value and the other one
// moves, but only when the pair would be out of order.
TEST_F(FinishDescribeTest, SourceLimiterNeverRisesAboveBackgroundGain) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  struct Step {
    const char* name;
    const char* value;
    double limiter, gain;
  };
  // Starts from the defaults 0 and 80. Setting the limiter to 90 passes 80, so the gain becomes
  // 90; lowering the limiter to 20 moves nothing. A gain of 10 is below 20, so the limiter drops
  // to 10, and it stays there when the gain returns to 50.
  const Step steps[] = {
      {"halationExposureThresholdLow", "90", 90, 90},   // the limiter carries the gain up
      {"halationExposureThresholdLow", "20", 20, 90},   // below: the gain stays
      {"halationExposureThresholdHigh", "10", 10, 10},  // the gain carries the limiter down
      {"halationExposureThresholdHigh", "50", 10, 50},
      {"halationExposureThresholdLow", "50", 50, 50},   // equal is in order
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.name) + "=" + step.value);
    set(*instance, {{step.name, step.value}});
    // Exact comparison is fine, since these whole numbers have exact floating point forms.
    EXPECT_EQ(value_of(*instance, "halationExposureThresholdLow"), step.limiter);
    EXPECT_EQ(value_of(*instance, "halationExposureThresholdHigh"), step.gain);
  }
}

// Each value set here differs from its default, for example 40 against 100 for outputImpact and 70
// against 50 for halationHue. A control that fell back to its default on reopening would be
// caught.
TEST_F(FinishDescribeTest, ReopenedProjectKeepsTheControls) {
  auto saved = make_instance();
  ASSERT_TRUE(saved);
  set(*saved, {{"sizeSelector", "Normal (33x33x33)"}, {"exportDisableInputTransform", "true"}, {"outputImpact", "40"},
               {"falseColorEnabled", "true"}, {"bloomImpact", "30"}, {"halationHue", "70"}});
  auto reopened = plugin_->reopen_instance(*saved);
  ASSERT_TRUE(reopened) << reopened.error().message();
  // The choice was set by its label but is read as an index, and checkboxes read as 0 or 1.
  EXPECT_EQ(value_of(**reopened, "sizeSelector"), 1);
  EXPECT_EQ(value_of(**reopened, "exportDisableInputTransform"), 1);
  EXPECT_EQ(value_of(**reopened, "outputImpact"), 40);
  EXPECT_EQ(value_of(**reopened, "falseColorEnabled"), 1);
  EXPECT_EQ(value_of(**reopened, "bloomImpact"), 30);
  EXPECT_EQ(value_of(**reopened, "halationHue"), 70);
}

}  // namespace
}  // namespace velumbra::ofx::testing
