// Instances: parameter values as the user edits them, and the instance-changed traffic around edits.

#include "tools/host/tests/fixture.h"

namespace velumbra::host::testing {
namespace {

// Follows parameter values through an instance: their defaults, edits given as text, edits the
// plug-in makes itself, and keys over time. Each test makes a fresh instance from the fixture's
// plug-in, changes it, and reads the result back with param_value, while the host's call records
// show which actions reached the plug-in. Those records pile up, so tests that look at a single
// edit clear them first.
TEST_F(HostTest, InstanceStartsAtTheDefaults) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  EXPECT_TRUE(called("action", kOfxActionCreateInstance));
  EXPECT_TRUE(called("action", kOfxImageEffectActionGetClipPreferences));
  // A ParamValue pairs four numbers with a text. Numeric parameters leave unused numbers at 0, so
  // count is {3, 0, 0, 0}; channel and note use the text alone.
  struct Case {
    std::string name;
    ParamValue value;
  } cases[] = {
      {"gain", {{1, 0, 0, 0}, ""}},  {"invert", {{0, 0, 0, 0}, ""}}, {"mode", {{0, 0, 0, 0}, ""}},
      {"channel", {{}, "all"}},      {"tint", {{1, 1, 1, 1}, ""}},   {"count", {{3, 0, 0, 0}, ""}},
      {"note", {{}, ""}},
  };
  for (const auto& c : cases) {
    auto value = instance->param_value(c.name);
    ASSERT_TRUE(value) << c.name;
    EXPECT_EQ(*value, c.value) << c.name;
  }
  // The instance fetched its parameters under the names it defined them with.
  EXPECT_TRUE(called("paramGetHandle", "gain"));
  EXPECT_TRUE(called("paramGetHandle", "fail"));
}

// Choices are accepted by label or by stored value: "Add" and "0" select indices 1 and 0 of mode,
// while "Red only" is stored as "red".
TEST_F(HostTest, UserEditsFromTextReachThePlugin) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  struct Case {
    std::string name, text;
    ParamValue value;
  } cases[] = {
      {"gain", "2.5", {{2.5, 0, 0, 0}, ""}},        {"invert", "true", {{1, 0, 0, 0}, ""}},
      {"mode", "Add", {{1, 0, 0, 0}, ""}},          {"mode", "0", {{0, 0, 0, 0}, ""}},
      {"channel", "Red only", {{}, "red"}},         {"channel", "all", {{}, "all"}},
      {"tint", "0.5, 1, 1, 1", {{0.5, 1, 1, 1}, ""}}, {"count", "7", {{7, 0, 0, 0}, ""}},
      {"note", "a b", {{}, "a b"}},                 {"centre", "0.25,-0.5", {{0.25, -0.5, 0, 0}, ""}},
  };
  for (const auto& c : cases) {
    // Without this, the actions of the previous case would satisfy the three checks below.
    host->clear_records();
    ASSERT_FALSE(instance->set_param_text(c.name, c.text)) << c.name << "=" << c.text;
    EXPECT_EQ(*instance->param_value(c.name), c.value) << c.name << "=" << c.text;
    EXPECT_TRUE(called("action", kOfxActionBeginInstanceChanged));
    EXPECT_TRUE(called("action", kOfxActionInstanceChanged));
    EXPECT_TRUE(called("action", kOfxActionEndInstanceChanged));
  }
}

TEST_F(HostTest, RejectsValuesAParameterCannotTake) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  struct Case {
    std::string name, text, message;
  } cases[] = {
      {"gain", "9", "outside its range [0, 4]"},   {"gain", "two", "is not a number"},
      {"mode", "Divide", "expected one of: Multiply, Add"}, {"mode", "2", "has 2 options"},
      {"count", "1.5", "whole numbers"},            {"tint", "1,2", "expected 4 comma-separated"},
      {"channel", "blue", "has no option 'blue'"},  {"invert", "maybe", "expected true or false"},
      {"nosuch", "1", "has no parameter 'nosuch'"}, {"settings", "1", "has no value"},
  };
  for (const auto& c : cases) {
    Error error = instance->set_param_text(c.name, c.text);
    // An Error converts to true when it holds a failure, the opposite of the Expected results
    // elsewhere.
    ASSERT_TRUE(error) << c.name << "=" << c.text;
    EXPECT_NE(error.message().find(c.message), std::string::npos) << error.message();
  }
  // Neither "9" nor "two" may have left a trace, so gain is still at its default.
  EXPECT_EQ(instance->param_value("gain")->numbers[0], 1.0);
}

TEST_F(HostTest, PluginEditsAreAnsweredWithInstanceChanged) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  // Moves gain off its default of 1, so that the reset has something to undo.
  ASSERT_FALSE(instance->set_param_text("gain", "3"));
  // The edit above sent an instance-changed of its own, which would raise the count below to 3.
  host->clear_records();
  // The plug-in answers the button by setting gain back to 1 inside an edit block.
  ASSERT_FALSE(instance->press_button("reset"));
  EXPECT_EQ(instance->param_value("gain")->numbers[0], 1.0);
  EXPECT_TRUE(called("paramSetValue", "gain"));
  EXPECT_TRUE(called("paramEditBegin", "reset"));
  auto calls = host->calls();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const Call& c) { return c.function == "action" && c.name == kOfxActionInstanceChanged; }),
            2);  // the press, then the plug-in's own edit
}

TEST_F(HostTest, KeyedValuesInterpolate) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  ASSERT_FALSE(instance->set_param("gain", {{1.5, 0, 0, 0}, ""}, 0.0));
  ASSERT_FALSE(instance->set_param("gain", {{3.5, 0, 0, 0}, ""}, 2.0));
  ASSERT_FALSE(instance->set_param("mode", {{1, 0, 0, 0}, ""}, 2.0));
  // Gain runs linearly between its keys: at 0.5 it is 1.5 + (3.5 - 1.5) * 0.5 / 2 = 2.0. Outside
  // them it holds the nearest key, and mode, with a single key at 2, is 1 at all times.
  struct Case {
    double time, gain, mode;
  } cases[] = {{-1, 1.5, 1}, {0, 1.5, 1}, {0.5, 2.0, 1}, {1, 2.5, 1}, {2, 3.5, 1}, {9, 3.5, 1}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(instance->param_value("gain", c.time)->numbers[0], c.gain) << c.time;
    EXPECT_DOUBLE_EQ(instance->param_value("mode", c.time)->numbers[0], c.mode) << c.time;
  }
}

}  // namespace
}  // namespace velumbra::host::testing
