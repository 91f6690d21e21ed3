#pragma once
// The parameter table of an effect context: one row per host parameter, which the context's
// describe, fetch and update_state all run over (TableContext), so a parameter's name, labels,
// range and fold are written once.
//
// Adding a slider to a context: add its field to the context's record of State (with its default
// and range, as a Segment, Cut or Limits; a plain float or integer takes its range from the row),
// add one row to the context's table below its group, and bind the field in the kernel that reads
// it. Adding a context: give it a table of groups and rows, derive it from TableContext, and
// create it in context_set.cpp; only what no row can say (ganged sliders, buttons) is code.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/look_modes.h"
#include "engine/state.h"
#include "ofx/plugin/choice_lists.h"
#include "ofx/plugin/group.h"

namespace velumbra::ofx::table {

// A state field a row folds into, reached from the whole State.
template <typename T>
using Field = T& (*)(State&);
// A choice of a fixed list: the chosen index folds into the field as the list's value there.
template <typename Value>
struct Choice {
  Field<Value> field;
  const ChoiceList<Value>* list;
};
// A push button: it folds into nothing; the effect instance answers its presses by name.
struct Button {};
// A value the host keeps with the instance for the context itself or for other applications; it
// folds into no state field. An integer starts at 0 within the row's range; a double is a time
// stamp (absolute time) from 0 within the row's range.
template <typename Value>
struct Kept {};
// A choice whose options the context fills at run time from a catalogue. Its index names another
// option once the catalogue changes, so the host does not keep it with a project: the context
// keeps what it needs to choose again beside it.
struct Listed {};
// A choice of a list the context builds when it describes (TableContext::id_options), kept with a
// project by the option's id: a string choice where the host has string choices, else a plain one
// kept by position. The context reads it (chosen_option_id) and folds it itself.
struct IdChoice {};
// One option of an id choice: the id kept with the project and the text shown.
struct IdOption {
  std::string id;
  std::string label;
};
// A text kept with the project that the context reads itself (the ids its catalogue lists are
// chosen again from).
struct Text {};
using Binding = std::variant<Field<State::Segment>, Field<State::Cut>, Field<State::Limits>, Field<State::Threshold>,
                             Field<float>, Field<bool>, Field<int32_t>, Field<State::Position::Coord>,
                             Choice<VLBR_BlendingMode>, Choice<CLutCubeOutput::Options::Resolution>, Button, Listed,
                             IdChoice, Text, Kept<int32_t>, Kept<double>>;

// The field at a member path from the State: field<&State::grain, &State::Grain::amount>.
template <auto... path>
inline constexpr auto field = +[](State& state) -> auto& { return (state .* ... .* path); };

// What the host is given: a slider for a number field, an integer slider for an integer field, a
// checkbox for a bool field, a 2D position for a point, a choice for a fixed list, a push button,
// a choice kept by id, a text.
enum class Kind { slider, int_slider, checkbox, point, choice, button, id_choice, text };

enum Flag : uint32_t {
  secret = 1u << 0,        // declared hidden: its value still travels with the instance
  not_animated = 1u << 1,  // a switch that holds one value for the whole clip
  read_now = 1u << 2,      // a switch folded as it stands now, not at the render time
  off_if_absent = 1u << 3, // a switch the host lacks leaves its stage off; otherwise the field stays
  on_alone = 1u << 4,      // a switch on by default only when the second mask is exactly its on_by bits
  negated = 1u << 5,       // a "Disable ..." switch: its field holds the opposite of the box
  no_render = 1u << 6,     // a change alters no frame, so the host is not asked to render again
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
  std::optional<Range> range;  // a plain float or integer field alone, which carries no range of its own
  plugin::Group on_by = 0;     // a checkbox switched on by default when the second mask has these bits
  size_t group = 0;            // its group: an index into the table's groups
  plugin::Group shown_by = 0;  // first-mask bits any of which show it; without them it is hidden and never read
  plugin::Group declared_by = 0;  // first-mask bits any of which declare it; 0: always (with its group)
};

struct ParamGroup {
  std::string_view name;
  Labels labels;
  std::string_view hint;
  plugin::Group declared_by = 0;  // first-mask bits any of which declare the group; 0: always
  plugin::Group shown_by = 0;     // first-mask bits any of which show it; 0: always shown
  std::optional<bool> open;       // declared open or closed; unset, the host's default applies
  plugin::Group open_alone = 0;   // when set: declared open exactly for a second mask of these bits, else closed
};

struct Table {
  std::span<const ParamGroup> groups;
  std::span<const Param> params;
};

template <typename>
inline constexpr bool is_choice = false;
template <typename Value>
inline constexpr bool is_choice<Choice<Value>> = true;

inline Kind kind_of(const Param& param) {
  if (std::holds_alternative<Field<bool>>(param.field)) return Kind::checkbox;
  if (std::holds_alternative<Field<int32_t>>(param.field) || std::holds_alternative<Kept<int32_t>>(param.field))
    return Kind::int_slider;
  if (std::holds_alternative<Field<State::Position::Coord>>(param.field)) return Kind::point;
  if (std::holds_alternative<Button>(param.field)) return Kind::button;
  if (std::holds_alternative<Listed>(param.field)) return Kind::choice;
  if (std::holds_alternative<IdChoice>(param.field)) return Kind::id_choice;
  if (std::holds_alternative<Text>(param.field)) return Kind::text;
  if (std::visit([](auto binding) { return is_choice<decltype(binding)>; }, param.field)) return Kind::choice;
  return Kind::slider;
}

// Whether a checkbox row starts switched on for this second mask, given its field's default.
inline bool starts_on(const Param& param, bool field_default, plugin::Group second) {
  if (param.flags & negated) return !field_default;
  if (field_default) return true;
  if (param.on_by == 0) return false;
  return (param.flags & on_alone) ? second == param.on_by : plugin::group::has(second, param.on_by);
}

inline bool is_declared(const ParamGroup& group, plugin::Group first) {
  return group.declared_by == 0 || plugin::group::has(first, group.declared_by);
}

// Whether a row of a declared group is declared under this first mask.
inline bool is_declared(const Param& param, plugin::Group first) {
  return param.declared_by == 0 || plugin::group::has(first, param.declared_by);
}

// Whether a row is shown (and read) under this first mask.
inline bool is_shown(const Param& param, plugin::Group first) {
  return param.shown_by == 0 || plugin::group::has(first, param.shown_by);
}

// Whether a group is declared open under this second mask; none when the host's default applies.
inline std::optional<bool> opens(const ParamGroup& group, plugin::Group second) {
  if (group.open_alone != 0) return second == group.open_alone;
  return group.open;
}

}  // namespace velumbra::ofx::table
