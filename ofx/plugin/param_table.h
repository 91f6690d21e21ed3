#pragma once
// The parameter table of an effect context: one row per host parameter, which the context's
// describe, fetch and update_state all run over (TableContext), so a parameter's name, labels,
// range and fold are written once.
//
// Adding a slider to a context: add its field to the context's record of State (with its default
// and range, as a Segment, Cut or Limits; a plain float takes its range from the row), add one
// row to the context's table below its group, and bind the field in the kernel that reads it.
// Adding a context: give it a table of groups and rows, derive it from TableContext, and create
// it in context_set.cpp; only what no row can say (ganged sliders, buttons, choice lists) is code.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "engine/state.h"
#include "ofx/plugin/group.h"

namespace velumbra::ofx::table {

// A state field a row folds into, reached from the whole State.
template <typename T>
using Field = T& (*)(State&);
using Binding = std::variant<Field<State::Segment>, Field<State::Cut>, Field<State::Limits>, Field<float>, Field<bool>>;

// The field at a member path from the State: field<&State::grain, &State::Grain::amount>.
template <auto... path>
inline constexpr auto field = +[](State& state) -> auto& { return (state .* ... .* path); };

// What the host is given: a slider for a number field, a checkbox for a bool field.
enum class Kind { slider, checkbox };

enum Flag : uint32_t {
  secret = 1u << 0,        // declared hidden: its value still travels with the instance
  not_animated = 1u << 1,  // a switch that holds one value for the whole clip
  read_now = 1u << 2,      // a switch folded as it stands now, not at the render time
  off_if_absent = 1u << 3, // a switch the host lacks leaves its stage off; otherwise the field stays
};
using Flags = uint32_t;

// An empty short or long label is the label.
struct Labels {
  std::string_view label;
  std::string_view short_label = {};
  std::string_view long_label = {};
};

struct Range {
  double minimum = 0;
  double maximum = 0;
};

struct Param {
  std::string_view name;
  Labels labels;
  std::string_view hint;  // sliders; a checkbox has none
  Binding field;
  double increment = 0;        // sliders
  Flags flags = 0;
  std::optional<Range> range;  // a plain float field alone, which carries no range of its own
  plugin::Group on_by = 0;     // a checkbox switched on by default when the second mask has these bits
  size_t group = 0;            // its group: an index into the table's groups
};

struct ParamGroup {
  std::string_view name;
  Labels labels;
  std::string_view hint;
  plugin::Group declared_by = 0;  // first-mask bits any of which declare the group; 0: always
  plugin::Group shown_by = 0;     // first-mask bits any of which show it; 0: always shown
};

struct Table {
  std::span<const ParamGroup> groups;
  std::span<const Param> params;
};

inline Kind kind_of(const Param& param) {
  return std::holds_alternative<Field<bool>>(param.field) ? Kind::checkbox : Kind::slider;
}

inline bool is_declared(const ParamGroup& group, plugin::Group first) {
  return group.declared_by == 0 || plugin::group::has(first, group.declared_by);
}

}  // namespace velumbra::ofx::table
