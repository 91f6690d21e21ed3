// The parameter tables of the effect contexts against what the plug-in declares: with every group
// of the grain and film print contexts shown, each declared parameter is exactly a table row (or a
// table's group) with its kind, labels, hint, flags and group, and each row of a declared group is
// declared. A row the describe loses, or a parameter declared beside the table, fails here.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ofx/plugin/contexts/film_print_context.h"
#include "ofx/plugin/contexts/grain_context.h"
#include "ofx/plugin/tests/plugin_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {
namespace {

const table::Table* const tables[] = {&GrainContext::table(), &FilmPrintContext::table()};

std::string text(std::string_view view) { return std::string(view); }

TEST(ParamTable, RowsAreWellFormed) {
  std::set<std::string_view> names;
  for (const table::Table* t : tables) {
    for (const table::ParamGroup& group : t->groups) EXPECT_TRUE(names.insert(group.name).second) << group.name;
    for (const table::Param& row : t->params) {
      SCOPED_TRACE(text(row.name));
      EXPECT_TRUE(names.insert(row.name).second) << "the name is taken";
      EXPECT_LT(row.group, t->groups.size());
      EXPECT_FALSE(row.labels.label.empty());
      // A plain float carries no range of its own, so its row gives one; other fields give theirs.
      EXPECT_EQ(row.range.has_value(), std::holds_alternative<table::Field<float>>(row.field));
      if (table::kind_of(row) == table::Kind::checkbox) {
        EXPECT_TRUE(row.hint.empty());
        EXPECT_EQ(row.increment, 0);
      } else {
        EXPECT_GT(row.increment, 0);
        EXPECT_EQ(row.flags & (table::read_now | table::off_if_absent), 0u) << "switch flags on a slider";
        EXPECT_EQ(row.on_by, 0u);
      }
    }
  }
}

class TableDescribeTest : public PluginHostTest {
 protected:
  // The print test bundle: the shipped mask with the print-correction and colour-head bits.
  static void SetUpTestSuite() { start(VELUMBRA_PRINT_BUNDLE); }
};

TEST_F(TableDescribeTest, DeclaredParametersAreTheTableRows) {
  auto effect = plugin_->describe_in_context(kOfxImageEffectContextFilter);
  ASSERT_TRUE(effect) << effect.error().message();
  std::set<std::string> rows;
  for (const table::Table* t : tables) {
    for (const table::ParamGroup& group : t->groups) {
      SCOPED_TRACE(text(group.name));
      const host::Param* declared = (*effect)->params().find(text(group.name));
      ASSERT_TRUE(declared);
      rows.insert(text(group.name));
      EXPECT_EQ(declared->type(), kOfxParamTypeGroup);
      EXPECT_EQ(declared->props().get_string(kOfxPropLabel), group.labels.label);
      EXPECT_EQ(declared->props().get_string(kOfxParamPropHint), group.hint);
      EXPECT_EQ(declared->props().get_int(kOfxParamPropSecret), 0);
    }
    for (const table::Param& row : t->params) {
      SCOPED_TRACE(text(row.name));
      const host::Param* declared = (*effect)->params().find(text(row.name));
      ASSERT_TRUE(declared);
      rows.insert(text(row.name));
      const bool checkbox = table::kind_of(row) == table::Kind::checkbox;
      EXPECT_EQ(declared->type(), checkbox ? kOfxParamTypeBoolean : kOfxParamTypeDouble);
      EXPECT_EQ(declared->props().get_string(kOfxPropLabel), row.labels.label);
      EXPECT_EQ(declared->props().get_string(kOfxParamPropHint), row.hint);
      EXPECT_EQ(declared->props().get_string(kOfxParamPropParent), t->groups[row.group].name);
      EXPECT_EQ(declared->props().get_int(kOfxParamPropSecret), (row.flags & table::secret) ? 1 : 0);
      EXPECT_EQ(declared->props().get_int(kOfxParamPropAnimates), (row.flags & table::not_animated) ? 0 : 1);
      if (!checkbox) EXPECT_EQ(declared->props().get_double(kOfxParamPropIncrement), row.increment);
    }
  }
  for (const auto& param : (*effect)->params().params()) {
    if (param->type() == kOfxParamTypePage) continue;
    EXPECT_TRUE(rows.contains(param->name())) << param->name() << " is declared but is no table row";
  }
}

}  // namespace
}  // namespace velumbra::ofx::testing
