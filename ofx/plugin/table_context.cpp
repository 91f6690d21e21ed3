#include "ofx/plugin/table_context.h"

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "ofx/plugin/parameters.h"

namespace velumbra::ofx {

namespace {

using table::Kind;

// The value of a ranged slider field; the bloom threshold names its value after what it bounds.
template <typename Ranged>
auto& slider_value(Ranged& field) {
  if constexpr (requires { field.upper_value; }) {
    return field.upper_value;
  } else {
    return field.value;
  }
}

struct SliderDefault {
  double value, minimum, maximum;
};

// A slider's default and range as its field gives them. Hosts take a range as minimum then
// maximum; a field whose range runs downwards (a higher value is finer) gets the same span in
// that order. Doubles: the state's floats widen exactly, and a fixed bound such as 0.4 stays the
// decimal a user types, which a float-rounded bound would refuse.
SliderDefault slider_default(const table::Param& row, State& defaults) {
  return std::visit(
      [&](auto binding) -> SliderDefault {
        if constexpr (std::is_same_v<decltype(binding), table::Field<float>>) {
          return {binding(defaults), row.range->minimum, row.range->maximum};
        } else if constexpr (std::is_same_v<decltype(binding), table::Kept<double>>) {
          return {0, row.range->minimum, row.range->maximum};
        } else if constexpr (requires { binding(defaults).min; }) {
          const auto& value = binding(defaults);
          return {slider_value(value), std::min<double>(value.min, value.max), std::max<double>(value.min, value.max)};
        } else {
          return {};  // not a slider
        }
      },
      row.field);
}

std::string text(std::string_view view) { return std::string(view); }

// Folds one row's host value into its field, as it stands: no clamping, no scaling. A null
// handle leaves the field as it came, except a switch marked off_if_absent.
template <typename Value>
void fold(table::Field<Value> field, const table::Param& row, OFX::Param* handle, double time, State& state) {
  Value& target = field(state);
  if constexpr (std::is_same_v<Value, bool>) {
    if (auto* param = static_cast<OFX::BooleanParam*>(handle)) {
      const bool box = (row.flags & table::read_now) ? param->getValue() : param->getValueAtTime(time);
      target = (row.flags & table::negated) ? !box : box;
    } else if (row.flags & table::off_if_absent) {
      target = false;
    }
  } else if constexpr (std::is_same_v<Value, int32_t>) {
    if (auto* param = static_cast<OFX::IntParam*>(handle)) target = param->getValueAtTime(time);
  } else if constexpr (std::is_same_v<Value, State::Position::Coord>) {
    if (auto* param = static_cast<OFX::Double2DParam*>(handle)) {
      const OfxPointD point = param->getValueAtTime(time);
      target = {static_cast<float>(point.x), static_cast<float>(point.y)};
    }
  } else if (auto* param = static_cast<OFX::DoubleParam*>(handle)) {
    const float value = static_cast<float>(param->getValueAtTime(time));
    if constexpr (std::is_same_v<Value, float>) {
      target = value;
    } else {
      slider_value(target) = value;
    }
  }
}

// An index outside the list (a host offers only the listed ones) keeps the field as it came.
template <typename Value>
void fold(const table::Choice<Value>& choice, const table::Param&, OFX::Param* handle, double time, State& state) {
  if (auto* param = static_cast<OFX::ChoiceParam*>(handle)) {
    if (auto value = choice.list->at(param->getValueAtTime(time))) choice.field(state) = *value;
  }
}

void fold(table::Button, const table::Param&, OFX::Param*, double, State&) {}
void fold(table::Listed, const table::Param&, OFX::Param*, double, State&) {}
// Read by their context itself.
void fold(table::IdChoice, const table::Param&, OFX::Param*, double, State&) {}
void fold(table::Text, const table::Param&, OFX::Param*, double, State&) {}
template <typename Value>
void fold(table::Kept<Value>, const table::Param&, OFX::Param*, double, State&) {}

// An integer row's default: its field's, or 0 for a value kept for the host alone.
int int_default(const table::Param& row, State& defaults) {
  if (const auto* field = std::get_if<table::Field<int32_t>>(&row.field)) return (*field)(defaults);
  return 0;
}

// The option names of a choice row.
const std::vector<std::string>& option_names(const table::Binding& binding) {
  return std::visit(
      [](const auto& choice) -> const std::vector<std::string>& {
        if constexpr (table::is_choice<std::decay_t<decltype(choice)>>) {
          return choice.list->names;
        } else {
          static const std::vector<std::string> none;
          return none;
        }
      },
      binding);
}

std::string or_label(std::string_view label, const table::Labels& labels) {
  return text(label.empty() ? labels.label : label);
}

// The labels and hint of a row declared without a helper, under its group and on the page.
void place(OFX::ParamDescriptor& param, const table::Param& row, OFX::PageParamDescriptor& page,
           const OFX::GroupParamDescriptor& group) {
  param.setLabels(text(row.labels.label), or_label(row.labels.short_label, row.labels),
                  or_label(row.labels.long_label, row.labels));
  param.setHint(text(row.hint));
  param.setParent(group);
  page.addChild(param);
}

}  // namespace

TableContext::TableContext(table::Table table, plugin::Group first, plugin::Group second,
                           const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect)
    : EffectContext(first, second, user, effect), table_(table) {
  handles_.reserve(table_.params.size());
  for (const table::Param& row : table_.params) {
    const std::string name = text(row.name);
    if (!table::is_shown(row, first)) {
      handles_.push_back(nullptr);  // a hidden row's field keeps what it came with
      continue;
    }
    switch (table::kind_of(row)) {
      case Kind::slider: handles_.push_back(fetch_double(name)); break;
      case Kind::int_slider: handles_.push_back(fetch<OFX::IntParam, &OFX::ParamSet::fetchIntParam>(name)); break;
      case Kind::checkbox: handles_.push_back(fetch_boolean(name)); break;
      case Kind::point:
        handles_.push_back(fetch<OFX::Double2DParam, &OFX::ParamSet::fetchDouble2DParam>(name));
        break;
      case Kind::choice: handles_.push_back(fetch<OFX::ChoiceParam, &OFX::ParamSet::fetchChoiceParam>(name)); break;
      case Kind::button:
        handles_.push_back(fetch<OFX::PushButtonParam, &OFX::ParamSet::fetchPushButtonParam>(name));
        break;
      case Kind::id_choice: handles_.push_back(fetch_id_choice(name)); break;
      case Kind::text: handles_.push_back(fetch<OFX::StringParam, &OFX::ParamSet::fetchStringParam>(name)); break;
    }
  }
}

// An id choice is a string choice where the host had string choices when it described, else a
// plain one.
OFX::Param* TableContext::fetch_id_choice(const std::string& name) const {
  if (!effect() || !effect()->paramExists(name)) return nullptr;
  if (effect()->getParamType(name) == OFX::eStrChoiceParam) return effect()->fetchStrChoiceParam(name);
  return effect()->fetchChoiceParam(name);
}

void TableContext::describe_row(const table::Param& row, State& defaults, OFX::PageParamDescriptor& page,
                                OFX::ImageEffectDescriptor& descriptor, OFX::GroupParamDescriptor& group) const {
  if (!table::is_declared(row, first_mask())) return;
  const std::string name = text(row.name);
  OFX::ValueParamDescriptor* param = nullptr;
  if (table::kind_of(row) == Kind::button) {
    OFX::PushButtonParamDescriptor* button = descriptor.definePushButtonParam(name);
    place(*button, row, page, group);
    if ((row.flags & table::secret) || !table::is_shown(row, first_mask())) button->setIsSecret(true);
    return;
  }
  switch (table::kind_of(row)) {
    case Kind::checkbox: {
      const bool on = table::starts_on(row, std::get<table::Field<bool>>(row.field)(defaults), second_mask());
      param = define_checkbox(descriptor, name, text(row.labels.label), or_label(row.labels.short_label, row.labels),
                              or_label(row.labels.long_label, row.labels), on, page, group);
      break;
    }
    case Kind::slider: {
      const SliderDefault value = slider_default(row, defaults);
      OFX::DoubleParamDescriptor* slider = define_slider(descriptor, name, text(row.labels.label), text(row.hint),
                                                         &page, &group, value.value, value.minimum, value.maximum,
                                                         row.increment, true);
      if (std::holds_alternative<table::Kept<double>>(row.field)) slider->setDoubleType(OFX::eDoubleTypeAbsoluteTime);
      param = slider;
      break;
    }
    case Kind::int_slider:
      param = define_int_slider(descriptor, name, text(row.labels.label), text(row.hint), &page, &group,
                                int_default(row, defaults),
                                static_cast<int>(row.range->minimum), static_cast<int>(row.range->maximum), true);
      break;
    case Kind::point: {
      // A centre in -1..1 about the frame's middle; the plug-in's own overlay moves it, so the
      // host's handle, which writes canonical pixels, is not asked for.
      const State::Position::Coord& coord = std::get<table::Field<State::Position::Coord>>(row.field)(defaults);
      OFX::Double2DParamDescriptor* point = descriptor.defineDouble2DParam(name);
      point->setLabel(text(row.labels.label));
      point->setHint(text(row.hint));
      point->setDefault(coord.x, coord.y);
      point->setDoubleType(OFX::eDoubleTypeXYAbsolute);
      point->setDefaultCoordinateSystem(OFX::eCoordinatesNormalised);
      point->setParent(group);
      page.addChild(*point);
      param = point;
      break;
    }
    case Kind::choice: {
      OFX::ChoiceParamDescriptor* list =
          define_selector(descriptor, name, text(row.labels.label), text(row.hint), page, group);
      for (const std::string& option : option_names(row.field)) list->appendOption(option, option);
      // A fixed list: an index saved with a project names the same option when it is reopened.
      if (!std::holds_alternative<table::Listed>(row.field)) list->setIsPersistent(true);
      param = list;
      break;
    }
    case Kind::id_choice: {
      // Kept with the project: a string choice keeps the option's id, which names the same
      // entry however the list is ordered; a plain choice keeps the position in the list.
      const std::vector<table::IdOption> options = id_options(row.name);
      const std::string label = text(row.labels.label), hint = text(row.hint);
      if (OFX::getImageEffectHostDescription()->supportsStrChoice) {
        OFX::StrChoiceParamDescriptor* list = define_string_selector(descriptor, name, label, hint, page, group);
        for (const table::IdOption& option : options) list->appendOption(option.id, option.label);
        if (!options.empty()) list->setDefault(options.front().id);
        param = list;
      } else {
        OFX::ChoiceParamDescriptor* list = define_selector(descriptor, name, label, hint, page, group);
        for (const table::IdOption& option : options) list->appendOption(option.label);
        param = list;
      }
      param->setIsPersistent(true);
      break;
    }
    case Kind::text: {
      OFX::StringParamDescriptor* string = descriptor.defineStringParam(name);
      place(*string, row, page, group);
      param = string;
      break;
    }
    case Kind::button: break;  // declared above
  }
  if ((row.flags & table::secret) || !table::is_shown(row, first_mask())) param->setIsSecret(true);
  if (row.flags & table::not_animated) param->setAnimates(false);
  if (row.flags & table::no_render) param->setEvaluateOnChange(false);
}

void TableContext::describe(OFX::PageParamDescriptor& page, OFX::ImageEffectDescriptor& descriptor,
                            OFX::ContextEnum context) {
  EffectContext::describe(page, descriptor, context);
  State defaults = default_state();
  for (size_t g = 0; g < table_.groups.size(); ++g) {
    const table::ParamGroup& group_row = table_.groups[g];
    if (!table::is_declared(group_row, first_mask())) continue;
    OFX::GroupParamDescriptor* group = descriptor.defineGroupParam(text(group_row.name));
    group->setLabels(text(group_row.labels.label), or_label(group_row.labels.short_label, group_row.labels),
                     or_label(group_row.labels.long_label, group_row.labels));
    group->setHint(text(group_row.hint));
    if (const std::optional<bool> open = table::opens(group_row, second_mask())) group->setOpen(*open);

    for (const table::Param& row : table_.params) {
      if (row.group == g) describe_row(row, defaults, page, descriptor, *group);
    }
    // Hidden after its children exist: a hidden group's values still travel with the instance.
    group->setIsSecret(group_row.shown_by != 0 && !plugin::group::has(first_mask(), group_row.shown_by));
  }
}

State TableContext::update_state(State state, const OFX::RenderArguments& args) {
  state = EffectContext::update_state(std::move(state), args);
  fold_rows(state, args.time);
  return state;
}

void TableContext::fold_rows(State& state, double time) const {
  for (size_t i = 0; i < table_.params.size(); ++i) {
    const table::Param& row = table_.params[i];
    OFX::Param* handle = handles_[i];
    std::visit([&](const auto& binding) { fold(binding, row, handle, time, state); }, row.field);
  }
}

OFX::Param* TableContext::handle(std::string_view name, table::Kind kind) const {
  for (size_t i = 0; i < table_.params.size(); ++i) {
    if (table_.params[i].name == name && table::kind_of(table_.params[i]) == kind) return handles_[i];
  }
  return nullptr;
}

void TableContext::align(std::span<OFX::DoubleParam* const> gang, const OFX::DoubleParam* leader, double value) {
  for (OFX::DoubleParam* member : gang) {
    if (member && member != leader) member->setValue(value);
  }
}

OFX::DoubleParam* TableContext::slider(std::string_view name) const {
  return static_cast<OFX::DoubleParam*>(handle(name, Kind::slider));
}

OFX::BooleanParam* TableContext::checkbox(std::string_view name) const {
  return static_cast<OFX::BooleanParam*>(handle(name, Kind::checkbox));
}

OFX::ChoiceParam* TableContext::choice(std::string_view name) const {
  return static_cast<OFX::ChoiceParam*>(handle(name, Kind::choice));
}

OFX::IntParam* TableContext::integer(std::string_view name) const {
  return static_cast<OFX::IntParam*>(handle(name, Kind::int_slider));
}

OFX::PushButtonParam* TableContext::button(std::string_view name) const {
  return static_cast<OFX::PushButtonParam*>(handle(name, Kind::button));
}

OFX::StringParam* TableContext::text_param(std::string_view name) const {
  return static_cast<OFX::StringParam*>(handle(name, Kind::text));
}

std::vector<table::IdOption> TableContext::id_options(std::string_view) const { return {}; }

std::string TableContext::chosen_option_id(std::string_view name, double time) const {
  OFX::Param* param = handle(name, Kind::id_choice);
  if (!param) return {};
  if (param->getType() == OFX::eStrChoiceParam) return static_cast<OFX::StrChoiceParam*>(param)->getValueAtTime(time);
  const int index = static_cast<OFX::ChoiceParam*>(param)->getValueAtTime(time);
  const std::vector<table::IdOption> options = id_options(name);
  if (index < 0 || static_cast<size_t>(index) >= options.size()) return {};
  return options[static_cast<size_t>(index)].id;
}

}  // namespace velumbra::ofx
