// The film print context as a host sees it when the print-correction and colour-head groups are
// shown: what it declares, how the ganged filters follow each other, and that its values and
// switches reach the frame.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ofx/plugin/tests/plugin_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {
namespace {

// One started bundle serves the three tests here. The first compares declared parameters by
// position with a literal list, carrying the current group along as the expected parent. The
// second drives one instance through steps that build on each other. The third renders pairs of
// frames around a single change and asks whether the pixels differ, with the host's messages there
// to explain a failed render.
class PrintTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() { start(VELUMBRA_PRINT_BUNDLE); }

  // A missing parameter records a failure and returns -1e9, far outside the ranges declared below,
  // so the caller goes on without reading an empty result and its own comparison fails too.
  static double value(const host::Instance& instance, const std::string& name) {
    auto v = instance.param_value(name);
    EXPECT_TRUE(v) << name;
    return v ? v->numbers[0] : -1e9;
  }
};

TEST_F(PrintTest, DeclaresBothGroupsShownAheadOfTheGrain) {
  const ParamExpectation expected[] = {
      {"main_page", kOfxParamTypePage, {"main_page", nullptr, nullptr}, nullptr, {}, {}, {}},
      {"printCorrectionGroup", kOfxParamTypeGroup, same("Print"), "Print Options", {}, {}, {}},
      {"printCorrectionExposure", kOfxParamTypeDouble, same("Exposure (Ev)"),
       "Apply film positive slide Exposure correction", 0, {{-3, 3}}, 0.01},
      {"printCorrectionContrast", kOfxParamTypeDouble, same("Tonal Contrast"),
       "Apply film positive slide Contrast correction", 0, {{-50, 50}}, 1},
      {"printCorrectionColorDensity", kOfxParamTypeDouble, same("Color Density"),
       "Apply film positive slide Color Density correction", 0, {{-100, 100}}, 1},
      {"printCorrectionSaturation", kOfxParamTypeDouble, same("Saturation"), "Apply film saturation correction", 100,
       {{0, 100}}, 1},
      {"printCorrectionFilmEmulation", kOfxParamTypeBoolean, same("Analogue Range Limiter"), "", 0, {}, {}},
      {"printCorrectionEnabled", kOfxParamTypeBoolean, same("Enable"), "", 1, {}, {}},
      {"colorHeadGroup", kOfxParamTypeGroup, {"Color Head", "YMC CH", "Color Head"}, "YMC Color Head", {}, {}, {}},
      {"slideColorHeadYellow", kOfxParamTypeDouble, same("Yellow - Blue"), "Apply Yellow Filter", 0, {{-50, 50}}, 1},
      {"slideColorHeadMagenta", kOfxParamTypeDouble, same("Magenta - Green"), "Apply Magenta Filter", 0,
       {{-50, 50}}, 1},
      {"slideColorHeadCyan", kOfxParamTypeDouble, same("Cyan - Red"), "Apply Cyan Filter", 0, {{-50, 50}}, 1},
      {"colorHeadGang", kOfxParamTypeBoolean, {"Gang", "Gang", "Gang Filters"}, "", 0, {}, {}},
      {"colorHeadPreserveExposure", kOfxParamTypeDouble, same("Preserve Exposure"), "Preserve Exposure", 100,
       {{0, 100}}, 1},
      {"colorHeadImpact", kOfxParamTypeDouble, same("Impact"), "CH Impact", 100, {{0, 100}}, 1},
      {"colorHeadEnabled", kOfxParamTypeBoolean, {"Enable", "Enable", "Enable Color Head"}, "", 1, {}, {}},
      {"grainGroup", kOfxParamTypeGroup, same(nullptr), nullptr, {}, {}, {}},
  };
  auto effect = plugin_->describe_in_context(kOfxImageEffectContextFilter);
  ASSERT_TRUE(effect) << effect.error().message();
  const auto& params = (*effect)->params().params();
  // The loop below indexes by position, so a shorter list has to stop the test here. Parameters
  // after the grain group are allowed.
  ASSERT_GE(params.size(), std::size(expected));
  const char* parent = "";
  for (size_t i = 0; i < std::size(expected); ++i) {
    const host::Param& param = *params[i];
    SCOPED_TRACE(expected[i].name);
    expect_param(param, expected[i]);
    // The last group seen is the parent the next rows must name: printCorrectionExposure needs
    // printCorrectionGroup, slideColorHeadYellow needs colorHeadGroup. The first group arrives
    // before any child, so the starting value of parent is never compared.
    if (param.type() == kOfxParamTypeGroup) {
      parent = expected[i].name;
    } else if (param.type() != kOfxParamTypePage) {
      EXPECT_EQ(param.props().get_string(kOfxParamPropParent), parent);
      EXPECT_EQ(param.props().get_int(kOfxParamPropEvaluateOnChange), 1);
    }
  }
  // The print switches and the gang do not animate; the colour head's Enable is left to the host.
  for (const char* name : {"printCorrectionFilmEmulation", "printCorrectionEnabled", "colorHeadGang"}) {
    EXPECT_EQ((*effect)->params().find(name)->props().get_int(kOfxParamPropAnimates), 0) << name;
  }
}

TEST_F(PrintTest, GangedFiltersMoveTogether) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  auto filters = [&] {
    return std::vector<double>{value(*instance, "slideColorHeadYellow"), value(*instance, "slideColorHeadMagenta"),
                               value(*instance, "slideColorHeadCyan")};
  };
  struct Step {
    const char* name;
    const char* value;
    std::vector<double> filters;
  };
  // Order matters, as each triple (yellow, magenta, cyan) includes what earlier steps left.
  // Ganging pulls yellow from 10 back to 0, -20 on cyan then moves all three, and switching the
  // gang off keeps 7 in each, so magenta's 5 leaves 7, 5, 7.
  const Step steps[] = {
      {"slideColorHeadYellow", "10", {10, 0, 0}},    // not ganged: alone
      {"colorHeadGang", "true", {0, 0, 0}},          // ganging starts them together
      {"slideColorHeadCyan", "-20", {-20, -20, -20}},
      {"slideColorHeadYellow", "7", {7, 7, 7}},
      {"colorHeadGang", "false", {7, 7, 7}},
      {"slideColorHeadMagenta", "5", {7, 5, 7}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.name) + "=" + step.value);
    set(*instance, {{step.name, step.value}});
    EXPECT_EQ(filters(), step.filters);
  }
}

TEST_F(PrintTest, ValuesReachTheFrameWhileTheirStageIsOn) {
  struct Case {
    const char* stage_switch;
    bool on;
    const char* name;
    const char* changed;
  };
  // Each change runs with its stage on and off: the first shows that the value has an effect at
  // all, the second that the switch holds it back.
  const Case cases[] = {
      {"printCorrectionEnabled", true, "printCorrectionExposure", "1"},
      {"printCorrectionEnabled", false, "printCorrectionExposure", "1"},
      {"colorHeadEnabled", true, "slideColorHeadYellow", "30"},
      {"colorHeadEnabled", false, "slideColorHeadYellow", "30"},
  };
  const Frame source = gradient(24, 16);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stage_switch) + (c.on ? " on, " : " off, ") + c.name);
    // A fresh instance keeps one case's values from leaking into the next.
    auto instance = make_instance();
    ASSERT_TRUE(instance);
    set(*instance, {{"grainEnabled", "false"}, {c.stage_switch, c.on ? "true" : "false"}});
    // Rendered after the stage switch is set, so only the value changed next can separate the two
    // frames. Grain is off for the same reason: its random pattern would make frames differ even
    // with the stage off.
    auto before = instance->render(source, {0, RenderMode::cpu});
    set(*instance, {{c.name, c.changed}});
    auto after = instance->render(source, {0, RenderMode::cpu});
    ASSERT_TRUE(before && after) << messages();
    // With the stage on the frames must differ somewhere; with it off they must match exactly,
    // with no tolerance.
    EXPECT_EQ(before->pixels != after->pixels, c.on);
  }
  EXPECT_EQ(messages(), "");
}

}  // namespace
}  // namespace velumbra::ofx::testing
