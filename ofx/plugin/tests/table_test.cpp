// The parameter tables of the effect contexts against what the plug-in declares: for each test
// bundle, each declared parameter is exactly a row (or a group) of the tables of its contexts with
// its kind, labels, hint, flags, persistence and group, and each row of a declared group is
// declared. A row the describe loses, or a parameter declared beside the table, fails here.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ofx/plugin/contexts/bloom_context.h"
#include "ofx/plugin/contexts/blur_context.h"
#include "ofx/plugin/contexts/export_context.h"
#include "ofx/plugin/contexts/false_color_context.h"
#include "ofx/plugin/contexts/film_breath_context.h"
#include "ofx/plugin/contexts/film_expand_context.h"
#include "ofx/plugin/contexts/film_print_context.h"
#include "ofx/plugin/contexts/film_profile_context.h"
#include "ofx/plugin/contexts/gate_weave_context.h"
#include "ofx/plugin/contexts/grain_context.h"
#include "ofx/plugin/contexts/halation_context.h"
#include "ofx/plugin/contexts/input_context.h"
#include "ofx/plugin/contexts/output_context.h"
#include "ofx/plugin/contexts/vignette_context.h"
#include "ofx/plugin/tests/context_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {
namespace {

// Compares in two directions: from the rows of these tables to the parameters an effect declares,
// and from the declared parameters back to the rows. expect_declared_tables does both, collecting
// the names it has matched on the way out and looking each declared name up among them on the way
// back. Each fixture names one bundle, and its test passes the masks that bundle is expected to
// follow. A context whose table is left out of this list has its parameters reported as being no
// table row.
const table::Table* const tables[] = {&GrainContext::table(),       &FilmPrintContext::table(),
                                      &FilmExpandContext::table(), &VignetteContext::table(),
                                      &FilmBreathContext::table(), &GateWeaveContext::table(),
                                      &BlurContext::table(),       &HalationContext::table(),
                                      &BloomContext::table(),      &FalseColorContext::table(),
                                      &OutputContext::table(),     &ExportContext::table(),
                                      &InputContext::table(),      &FilmProfileContext::table()};

// Translates a row's kind to the type the host should report. The answer for id_choice depends on
// the standard the running host follows, so one row can expect different types in different runs.
const char* host_type(table::Kind kind) {
  switch (kind) {
    case table::Kind::slider: return kOfxParamTypeDouble;
    case table::Kind::int_slider: return kOfxParamTypeInteger;
    case table::Kind::checkbox: return kOfxParamTypeBoolean;
    case table::Kind::point: return kOfxParamTypeDouble2D;
    case table::Kind::choice: return kOfxParamTypeChoice;
    case table::Kind::button: return kOfxParamTypePushButton;
    // A host without string choices is given a plain one.
    case table::Kind::id_choice:
      return host_standard == host::Standard::plain_1_4 ? kOfxParamTypeChoice : kOfxParamTypeStrChoice;
    case table::Kind::text: return kOfxParamTypeString;
  }
  return "";
}

std::string text(std::string_view view) { return std::string(view); }

TEST(ParamTable, RowsAreWellFormed) {
  // One set spans all tables and takes groups and parameters alike, because an effect with several
  // contexts declares them side by side and looks them up by name alone.
  std::set<std::string_view> names;
  for (const table::Table* t : tables) {
    for (const table::ParamGroup& group : t->groups) EXPECT_TRUE(names.insert(group.name).second) << group.name;
    for (const table::Param& row : t->params) {
      SCOPED_TRACE(text(row.name));
      EXPECT_TRUE(names.insert(row.name).second) << "the name is taken";
      // The comparison further down picks rows by their group index, so a row pointing past its
      // table's groups would drop out of it unseen.
      EXPECT_LT(row.group, t->groups.size());
      EXPECT_FALSE(row.labels.label.empty());
      // A plain float or integer, or a value kept for the host alone, carries no range of its own,
      // so its row gives one; other fields give theirs.
      EXPECT_EQ(row.range.has_value(), std::holds_alternative<table::Field<float>>(row.field) ||
                                           std::holds_alternative<table::Field<int32_t>>(row.field) ||
                                           std::holds_alternative<table::Kept<int32_t>>(row.field) ||
                                           std::holds_alternative<table::Kept<double>>(row.field));
      const table::Kind kind = table::kind_of(row);
      if (kind == table::Kind::checkbox) {
        EXPECT_TRUE(row.hint.empty());
        EXPECT_EQ(row.increment, 0);
      } else if (kind == table::Kind::button) {
        EXPECT_EQ(row.increment, 0);
        // Masks out secret, the one flag a button may carry, so any other bit fails.
        EXPECT_EQ(row.flags & ~table::secret, 0u) << "a button holds no value";
      } else if (kind != table::Kind::slider) {
        EXPECT_EQ(row.increment, 0) << "only a double slider steps";
      } else {
        EXPECT_GT(row.increment, 0);
        EXPECT_EQ(row.flags & (table::read_now | table::off_if_absent), 0u) << "switch flags on a slider";
        EXPECT_EQ(row.on_by, 0u);
      }
    }
  }
}

// What the masks declare of the tables: every group `first` declares and the rows below them.
void expect_declared_tables(const host::Effect& effect, plugin::Group first,
                            plugin::Group second = plugin::group::shipped_second) {
  // Names matched from the tables so far. The last loop judges the effect's own list by this set,
  // so it has to be filled completely first.
  std::set<std::string> rows;
  for (const table::Table* t : tables) {
    for (size_t g = 0; g < t->groups.size(); ++g) {
      const table::ParamGroup& group = t->groups[g];
      SCOPED_TRACE(text(group.name));
      const host::Param* declared = effect.params().find(text(group.name));
      // Skipping the group skips its rows too and leaves their names out of the set, so a row
      // declared without its group still fails in the last loop.
      if (!declared) continue;  // a context the mask does not select, checked below
      rows.insert(text(group.name));
      EXPECT_TRUE(table::is_declared(group, first));
      EXPECT_EQ(declared->type(), kOfxParamTypeGroup);
      EXPECT_EQ(declared->props().get_string(kOfxPropLabel), group.labels.label);
      EXPECT_EQ(declared->props().get_string(kOfxParamPropHint), group.hint);
      // A shown_by of zero ties the group to no bit, so it must not be hidden; otherwise the group
      // is declared but secret until first carries that bit.
      EXPECT_EQ(declared->props().get_int(kOfxParamPropSecret),
                (group.shown_by != 0 && !plugin::group::has(first, group.shown_by)) ? 1 : 0);
      // The table may leave the open state undecided; then nothing is compared.
      if (const std::optional<bool> open = table::opens(group, second)) {
        EXPECT_EQ(declared->props().get_int(kOfxParamPropGroupOpen), *open ? 1 : 0);
      }
      for (const table::Param& row : t->params) {
        if (row.group != g) continue;
        SCOPED_TRACE(text(row.name));
        const host::Param* param = effect.params().find(text(row.name));
        // A row can need bits beyond those of its group. Without them it must be missing, and its
        // name stays out of the set.
        if (!table::is_declared(row, first)) {
          EXPECT_FALSE(param) << "declared without its bits";
          continue;
        }
        // Ends this helper, not the calling test, since the lines below dereference the pointer.
        ASSERT_TRUE(param);
        rows.insert(text(row.name));
        const host::PropertySet& props = param->props();
        EXPECT_EQ(param->type(), host_type(table::kind_of(row)));
        EXPECT_EQ(props.get_string(kOfxPropLabel), row.labels.label);
        EXPECT_EQ(props.get_string(kOfxParamPropHint), row.hint);
        EXPECT_EQ(props.get_string(kOfxParamPropParent), group.name);
        // Hidden for either of two reasons: the row is secret by itself, or first lacks what shows
        // it. In both cases the parameter is still declared.
        EXPECT_EQ(props.get_int(kOfxParamPropSecret),
                  ((row.flags & table::secret) || !table::is_shown(row, first)) ? 1 : 0);
        if (table::kind_of(row) == table::Kind::button) continue;  // no value to animate or keep
        // The flags name the exceptions, so a row without not_animated or no_render must animate
        // and trigger a render on change.
        EXPECT_EQ(props.get_int(kOfxParamPropAnimates), (row.flags & table::not_animated) ? 0 : 1);
        EXPECT_EQ(props.get_int(kOfxParamPropEvaluateOnChange), (row.flags & table::no_render) ? 0 : 1);
        // Every value the host keeps with a project, fixed choices included; a catalogue list is
        // rebuilt from what is kept beside it.
        EXPECT_EQ(props.get_int(kOfxParamPropPersistant), std::holds_alternative<table::Listed>(row.field) ? 0 : 1);
        // Rows of other kinds carry an increment of 0, so they have no step to compare.
        if (table::kind_of(row) == table::Kind::slider) {
          EXPECT_EQ(props.get_double(kOfxParamPropIncrement), row.increment);
        }
      }
    }
  }
  // The way back, from what the effect declares. The page has no row, so it is judged by its
  // children instead.
  for (const auto& param : effect.params().params()) {
    if (param->type() == kOfxParamTypePage) {
      // Every parameter but the groups is a child of the page.
      std::set<std::string> children;
      for (const auto& child : param->props().get_strings(kOfxParamPropPageChild)) children.insert(child);
      // Walks the matched names rather than the page's own list, so a parameter forgotten on the
      // page is reported.
      for (const std::string& row : rows) {
        if (effect.params().find(row)->type() != kOfxParamTypeGroup) {
          EXPECT_TRUE(children.contains(row)) << row;
        }
      }
      continue;
    }
    EXPECT_TRUE(rows.contains(param->name())) << param->name() << " is declared but is no table row";
  }
}

// GoogleTest runs SetUpTestSuite once per fixture class, so each bundle gets a class of its own.
class PrintTableTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() { start(VELUMBRA_PRINT_BUNDLE); }
};

class LookTableTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() { start(VELUMBRA_LOOK_BUNDLE); }
};

class BlurTableTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() { start(VELUMBRA_BLUR_BUNDLE); }
};

// BundleHostTest takes the address of this pointer as its template argument. A string literal
// cannot stand there directly, while a namespace-scope constant has a fixed address, and each
// different address makes a separate fixture type.
constexpr const char* finish_bundle = VELUMBRA_FINISH_BUNDLE;
constexpr const char* finish_on_bundle = VELUMBRA_FINISH_ON_BUNDLE;
constexpr const char* false_color_bundle = VELUMBRA_FALSE_COLOR_BUNDLE;
using FinishTableTest = BundleHostTest<&finish_bundle>;
using FinishOnTableTest = BundleHostTest<&finish_on_bundle>;
using FalseColorTableTest = BundleHostTest<&false_color_bundle>;
constexpr const char* input_bundle = VELUMBRA_INPUT_BUNDLE;
constexpr const char* input_defringe_bundle = VELUMBRA_INPUT_DEFRINGE_BUNDLE;
using InputTableTest = BundleHostTest<&input_bundle>;
using InputDefringeTableTest = BundleHostTest<&input_defringe_bundle>;
constexpr const char* film_bundle = VELUMBRA_FILM_BUNDLE;
using FilmTableTest = BundleHostTest<&film_bundle>;
constexpr const char* all_bundle = VELUMBRA_ALL_BUNDLE;
constexpr const char* all_but_bundle = VELUMBRA_ALL_BUT_BLUE_COMP_AND_BLUR_BUNDLE;
using AllTableTest = BundleHostTest<&all_bundle>;
using AllButBlueCompAndBlurTableTest = BundleHostTest<&all_but_bundle>;

using namespace plugin::group;

TEST_F(PrintTableTest, DeclaredParametersAreTheTableRows) {
  auto effect = plugin_->describe_in_context(kOfxImageEffectContextFilter);
  ASSERT_TRUE(effect) << effect.error().message();
  expect_declared_tables(**effect, shipped_first | print_correction | color_head);
}

TEST_F(LookTableTest, DeclaredParametersAreTheTableRows) {
  auto effect = plugin_->describe_in_context(kOfxImageEffectContextFilter);
  ASSERT_TRUE(effect) << effect.error().message();
  expect_declared_tables(**effect, shipped_first | film_expand | vignette | film_breath | gate_weave);
}

TEST_F(BlurTableTest, DeclaredParametersAreTheTableRows) {
  auto effect = plugin_->describe_in_context(kOfxImageEffectContextFilter);
  ASSERT_TRUE(effect) << effect.error().message();
  expect_declared_tables(**effect, blur | film_expand);
}

TEST_F(FinishTableTest, DeclaredParametersAreTheTableRows) {
  expect_declared_tables(described(), shipped_first | halation | bloom | false_color | output | export_options);
}

TEST_F(FinishOnTableTest, DeclaredParametersAreTheTableRows) {
  // The second mask decides which groups are expected to stand open; the finish test above keeps
  // its default, shipped_second.
  expect_declared_tables(described(),
                         shipped_first | halation | halation_blue_compensation | bloom | false_color | output |
                             export_options,
                         halation | bloom | false_color);
}

TEST_F(FalseColorTableTest, DeclaredParametersAreTheTableRows) {
  expect_declared_tables(described(), false_color | output, false_color);
}

TEST_F(InputTableTest, DeclaredParametersAreTheTableRows) {
  expect_declared_tables(described(), input | input_camera | input_ca_reduction);
}

TEST_F(InputDefringeTableTest, DeclaredParametersAreTheTableRows) {
  // Leaves out input_camera, so rows that need that bit must be absent or hidden. The correction
  // bit is passed twice: once to declare its rows, once for the open state of the groups.
  expect_declared_tables(described(), input | input_ca_reduction, input_ca_reduction);
}

TEST_F(FilmTableTest, DeclaredParametersAreTheTableRows) {
  expect_declared_tables(described(), shipped_first | film_profile);
}

// Blur is the highest group bit, 0x20000, so shifting it up and subtracting one fills it and all
// bits below: 0x40000 - 1 = 0x3FFFF, 18 bits. A group added above blur would fall outside this
// mask.
constexpr plugin::Group every_bit = (blur << 1) - 1;

TEST_F(AllTableTest, DeclaredParametersAreTheTableRows) { expect_declared_tables(described(), every_bit); }

TEST_F(AllButBlueCompAndBlurTableTest, DeclaredParametersAreTheTableRows) {
  // Taking two groups out of the full mask shows that what depends on them goes while the rest
  // stays declared.
  expect_declared_tables(described(), every_bit & ~(halation_blue_compensation | blur));
}

}  // namespace
}  // namespace velumbra::ofx::testing
