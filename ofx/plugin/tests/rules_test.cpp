// The fixed rules of the plug-in layer: host-name defaults, the mask-to-context table, the include
// marks, the skipped windows, the choice lists and the memory warning rule.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ofx/plugin/choice_lists.h"
#include "ofx/plugin/context_set.h"
#include "ofx/plugin/contexts/camera_selectors.h"
#include "engine/defaults.h"
#include "ofx/plugin/host_rules.h"
#include "ofx/plugin/include_marks.h"
#include "ofx/plugin/memory_warning.h"
#include "ofx/plugin/plugin.h"

namespace velumbra::ofx {
namespace {

// Feeds literal inputs to one rule at a time and compares the answers with literal tables, without
// starting a plug-in host. Two of the rules share their input: a group mask decides which contexts
// a ContextSet creates and which include marks set_include_marks writes into a State, so a change
// to the mask bits touches both tables. The remaining rules take plain values, with the clock of
// the memory warning passed in as a function.
TEST(HostRules, CameraSupportFollowsResolveVersion) {
  struct Case {
    const char* name;
    int major;
    bool current;
    bool expected;
  };
  // For DaVinciResolve the version decides: 15 is refused and 16 accepted, even when current is
  // false. Lite and the lower-case spelling are refused at old versions too. A name that does not
  // match, such as the one with a space, gives current back: Resolve 15 yields true for true and
  // false for false.
  const Case cases[] = {
      {"DaVinciResolve", 15, true, false},     {"DaVinciResolve", 16, true, true},
      {"DaVinciResolveLite", 15, true, false}, {"davinciresolve", 14, true, false},
      {"DaVinciResolve", 16, false, true},     {"DaVinci Resolve", 15, true, true},
      {"Resolve", 15, true, true},             {"Resolve", 15, false, false},
      {"", 1, true, true},                     {"org.velumbra.render", 4, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(camera_supported_on(c.name, c.major, c.current), c.expected) << c.name << " " << c.major;
  }
}

TEST(Defaults, FixedValuesAndColorMap) {
  EXPECT_EQ(Defaults::default_profile_id, "kodak-vision3-250d");
  const std::vector<float> map = Defaults::get_color_map();
  // Stops the test on a wrong size, as the next lines step three floats in from both ends. 48
  // floats make 16 such triples.
  ASSERT_EQ(map.size(), 48u);
  EXPECT_EQ(std::vector<float>(map.begin(), map.begin() + 3), (std::vector<float>{0.28f, 0.16f, 0.31f}));
  EXPECT_EQ(std::vector<float>(map.end() - 3, map.end()), (std::vector<float>{0.80f, 0.10f, 0.05f}));
}

TEST(ChoiceLists, NamesAndValuesAgree) {
  EXPECT_EQ(blending_modes.names, (std::vector<std::string>{"Normal", "Luma"}));
  EXPECT_EQ(blending_modes.at(1), VLBR_BlendingModeLuma);
  EXPECT_EQ(lut_sizes.names, (std::vector<std::string>{"Small (17x17x17)", "Normal (33x33x33)"}));
  EXPECT_EQ(lut_sizes.at(0), CLutCubeOutput::Options::small);
  // Positions count from 0, so 2 is one past a two-entry list. Outside positions give an empty
  // result and are not clamped to the nearest entry.
  EXPECT_FALSE(lut_sizes.at(2).has_value());
  EXPECT_FALSE(blending_modes.at(-1).has_value());
}

TEST(ContextTable, MaskSelectsContexts) {
  struct Case {
    plugin::Group mask;
    std::vector<ContextKind> created;
  };
  // Lists are written in creation order, since the loop below collects them that way. Any non-zero
  // mask here brings film_print. 132 is 0x84, bits 2 and 7: bit 2 is an input sub-stage and
  // creates no context of its own, so grain comes from bit 7.
  const Case cases[] = {
      {0, {}},
      {132, {ContextKind::film_print, ContextKind::grain}},
      {plugin::group::grain, {ContextKind::film_print, ContextKind::grain}},
      {plugin::group::film_breath, {ContextKind::film_print, ContextKind::film_breath}},
      {plugin::group::film_profile, {ContextKind::film_profile, ContextKind::film_print}},
      // Every bit: every kind, in creation order.
      {0x3FFFF, std::vector<ContextKind>(creation_order.begin(), creation_order.end())},
      {plugin::group::input | plugin::group::blur, {ContextKind::input, ContextKind::film_print, ContextKind::blur}},
      // Its sub-stage bits alone create no input context.
      {plugin::group::input_camera | plugin::group::input_ca_reduction, {ContextKind::film_print}},
      {plugin::group::halation | plugin::group::bloom | plugin::group::false_color | plugin::group::output |
           plugin::group::export_options,
       {ContextKind::film_print, ContextKind::false_color, ContextKind::halation, ContextKind::bloom,
        ContextKind::output, ContextKind::export_options}},
      {plugin::group::shipped_first | plugin::group::film_expand | plugin::group::vignette |
           plugin::group::film_breath | plugin::group::gate_weave | plugin::group::blur,
       {ContextKind::film_expand, ContextKind::film_print, ContextKind::grain, ContextKind::vignette,
        ContextKind::film_breath, ContextKind::gate_weave, ContextKind::blur}},
  };
  for (const Case& c : cases) {
    ContextSet set(c.mask, 0, nullptr, nullptr);
    std::vector<ContextKind> created;
    for (ContextKind kind : creation_order) {
      // The predicate and the built set must agree for every kind, so asking selects without a
      // ContextSet gives the same answer.
      EXPECT_EQ(selects(kind, c.mask), set.get(kind) != nullptr);
      if (set.get(kind)) created.push_back(kind);
    }
    EXPECT_EQ(created, c.created) << "mask " << c.mask;
  }
  EXPECT_TRUE(selects(ContextKind::input, plugin::group::input));
  EXPECT_TRUE(selects(ContextKind::film_print, plugin::group::blur));
  EXPECT_FALSE(selects(ContextKind::film_print, 0));
  EXPECT_FALSE(selects(ContextKind::input, plugin::group::input_camera));
}

TEST(ContextTable, OrdersHoldEveryKindOnce) {
  for (const ContextOrder& order : {creation_order, list_order, describe_order}) {
    std::vector<bool> seen(context_kind_count, false);
    for (ContextKind kind : order) {
      EXPECT_FALSE(seen[static_cast<size_t>(kind)]);
      seen[static_cast<size_t>(kind)] = true;
    }
  }
  // Grain comes after halation and bloom in every pass over an instance, before them on the page.
  EXPECT_EQ(list_order[6], ContextKind::grain);
  // Positions count from 0: grain is seventh in a pass and fifth on the page. Inserting a kind
  // ahead of it moves these numbers.
  EXPECT_EQ(describe_order[4], ContextKind::grain);
}

// Flattens the marks of a State so that one comparison covers all 17. Every member is a bool, and
// both marks_of and the table fill them by position, so a swapped pair still compiles; keep the
// member order, the initialiser and the table columns in step.
struct Marks {
  bool input, camera, ca, film, expand, print, color_head, false_colors, grain, halation, bloom, vignette,
      film_breath, gate_weave, output, blur_only, input_enabled;
  bool operator==(const Marks&) const = default;
};

Marks marks_of(const State& s) {
  return {s.input.include,  s.input.camera.include, s.input.ca_reduction.include, s.film.include,
          s.expand.include, s.print.include,        s.print.color_head.include,   s.output.false_colors.include,
          s.grain.include,  s.halation.include,     s.bloom.include,              s.vignette.include,
          s.film_breath.include, s.gate_weave.include, s.output.include,          s.blur.include,
          s.input.enabled};
}

// Each row starts from a new State, so marks of an earlier mask cannot linger. 0x4800 is 0x4000
// plus 0x800 and lights vignette and gate weave; 17 is 0x11 and lights input and expand. Print and
// colour head come along in both, as for every non-zero mask in the table.
TEST(IncludeMarks, FollowTheCreatedContexts) {
  struct Case {
    plugin::Group mask;
    Marks expected;
  };
  //                       input camera ca    film  expand print head  false grain halat bloom vign  breath weave output blur  in.en
  const Case cases[] = {
      {0,                   {false, true, true, false, false, false, false, false, false, false, false, false, false, false, false, false, false}},
      {132,                 {false, true, true, false, false, true,  true,  false, true,  false, false, false, false, false, false, false, false}},
      // Bits 1 and 2 change nothing while the input context is absent.
      {0x6,                 {false, true, true, false, false, true,  true,  false, false, false, false, false, false, false, false, false, false}},
      {0x8,                 {false, true, true, true,  false, true,  true,  false, false, false, false, false, false, false, false, false, false}},
      {0x10,                {false, true, true, false, true,  true,  true,  false, false, false, false, false, false, false, false, false, false}},
      // Film breath drifts the print and colour head, so it includes them.
      {0x2000,              {false, true, true, false, false, true,  true,  false, false, false, false, false, true,  false, false, false, false}},
      {0x4800,              {false, true, true, false, false, true,  true,  false, false, false, false, true,  false, true,  false, false, false}},
      {0x20000,             {false, true, true, false, false, true,  true,  false, false, false, false, false, false, false, false, true,  false}},
      {0x400,               {false, true, true, false, false, true,  true,  false, false, false, true,  false, false, false, false, false, false}},
      {0x3F900,             {false, true, true, false, false, true,  true,  true,  false, true,  false, true,  true,  true,  true,  true,  false}},
      // The input context sets its own sub-stages from bits 1 and 2, and switches its stage on.
      {0x1,                 {true,  false, false, false, false, true, true,  false, false, false, false, false, false, false, false, false, true}},
      {0x3,                 {true,  true,  false, false, false, true, true,  false, false, false, false, false, false, false, false, false, true}},
      {0x5,                 {true,  false, true,  false, false, true, true,  false, false, false, false, false, false, false, false, false, true}},
      {0x7,                 {true,  true,  true,  false, false, true, true,  false, false, false, false, false, false, false, false, false, true}},
      {0x2,                 {false, true,  true,  false, false, true, true,  false, false, false, false, false, false, false, false, false, false}},
      {0x4,                 {false, true,  true,  false, false, true, true,  false, false, false, false, false, false, false, false, false, false}},
      {17,                  {true,  false, false, false, true,  true, true,  false, false, false, false, false, false, false, false, false, true}},
      {0x3FFFF,             {true,  true,  true,  true,  true,  true, true,  true,  true,  true,  true,  true,  true,  true,  true,  true,  true}},
  };
  for (const Case& c : cases) {
    State state;
    set_include_marks(state, c.mask);
    EXPECT_EQ(marks_of(state), c.expected) << "mask " << c.mask;
  }
}

// Mask 132 includes both grain and print, so their enabled switches sit right beside marks being
// written. The two values set by hand must survive, and print.enabled, which the test does not
// set, must still read true.
TEST(IncludeMarks, LeaveEveryOtherFieldAlone) {
  State state;
  state.enabled = false;
  state.grain.enabled = true;
  set_include_marks(state, 132);
  EXPECT_FALSE(state.enabled);
  EXPECT_TRUE(state.grain.enabled);
  EXPECT_TRUE(state.print.enabled);
}

TEST(CameraSelector, ChosenOptionNamesItsRecord) {
  using camera_selector::chosen_id;
  using camera_selector::Entry;
  // Two vendors share a caption; "Select..." is option 0, the records follow.
  const std::vector<Entry> entries{{"a", "Alpha"}, {"b1", "Beta"}, {"b2", "Beta"}, {"c", "Gamma"}};
  struct Case {
    int index;
    int options;
    const char* shown;
    std::optional<std::string> expected;
  };
  // Option i stands for entries[i - 1], used if its caption matches what the host shows. 3 with
  // Beta is entries[2], so b2; 3 with Gamma finds Beta there and falls back to a search by
  // caption, giving c. An empty optional means no decision, which differs from a result that
  // clears the level.
  const Case cases[] = {
      {0, 5, "Deselect", ""},          // the placeholder clears the level
      {1, 5, "Alpha", "a"},
      {2, 5, "Beta", "b1"},
      {3, 5, "Beta", "b2"},            // the record at the chosen position, not the first of its caption
      {2, 4, "Beta", "b1"},
      {3, 5, "Gamma", "c"},            // the list changed under the host: the first of that caption
      {4, 5, "Beta", "b1"},
      {2, 5, "Delta", std::nullopt},   // a caption no record has any more
      {5, 5, "Gamma", std::nullopt},   // outside the options: the saved id stays
      {-1, 5, "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chosen_id(c.index, c.options, c.shown, entries), c.expected) << c.index << " " << c.shown;
  }
  EXPECT_EQ(chosen_id(0, 1, "Select...", {}), "");
  // A null first argument offers no choice to read, so the result is empty, as for an index
  // outside the options.
  EXPECT_EQ(chosen_id(nullptr, 0, entries), std::nullopt);
}

TEST(RenderEntry, SkipsExactlyTwoWindowSizes) {
  struct Case {
    OfxRectI window;
    bool rendered;
  };
  // Size decides, not position: {37, -5, 237, 175} is 237 - 37 = 200 by 175 + 5 = 180 and is
  // skipped as well. One more row, or the two sides swapped, renders again, and so does an empty
  // window.
  const Case cases[] = {
      {{0, 0, 200, 180}, false},   {{37, -5, 237, 175}, false}, {{0, 0, 550, 500}, false},
      {{0, 0, 200, 181}, true},    {{0, 0, 180, 200}, true},    {{0, 0, 500, 550}, true},
      {{0, 0, 1920, 1080}, true},  {{0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    OFX::RenderArguments args;
    args.renderWindow = c.window;
    // The scale is not applied to the window before comparing: at 0.5 a 200x180 window still
    // matches.
    args.renderScale = {0.5, 0.5};
    EXPECT_EQ(Plugin::check_rendering(args), c.rendered)
        << c.window.x1 << "," << c.window.y1 << " " << c.window.x2 << "," << c.window.y2;
  }
}

TEST(MemoryWarning, AtMostOnceEverySixSeconds) {
  std::time_t now = 1000;
  MemoryWarning rule([&] { return now; });
  struct Step {
    std::time_t at;
    bool due;
  };
  // The six seconds run from the last warning given, and the limit itself counts as due. 1003 and
  // 1005 are refused and do not restart the wait, or 1006 would be refused as well; the second
  // 1006 is refused because the first has just warned.
  const Step steps[] = {{1000, true}, {1003, false}, {1005, false}, {1006, true}, {1006, false}, {1020, true}};
  for (const Step& step : steps) {
    now = step.at;
    EXPECT_EQ(rule.due(), step.due) << "at " << step.at;
  }
}

// Three seconds past the epoch is less than the six-second wait, so a rule that took zero for the
// time of the last warning would stay silent on the first failure. The clock stands still, so the
// second call falls inside the wait.
TEST(MemoryWarning, FirstFailureAlwaysWarns) {
  MemoryWarning rule([] { return std::time_t{3}; });  // a clock close to its epoch
  EXPECT_TRUE(rule.due());
  EXPECT_FALSE(rule.due());
}

}  // namespace
}  // namespace velumbra::ofx
