#include "ofx/plugin/table_context.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "ofx/plugin/parameters.h"

namespace velumbra::ofx {

namespace {

using table::Kind;

struct SliderDefault {
  double value, minimum, maximum;
};

// A slider's default and range as its field gives them. Hosts take a range as minimum then
// maximum; a field whose range runs downwards (a higher value is finer) gets the same span in
// that order. Doubles: the state's floats widen exactly, and a fixed bound such as 0.4 stays the
// decimal a user types, which a float-rounded bound would refuse.
SliderDefault slider_default(const table::Param& row, State& defaults) {
  return std::visit(
      [&](auto field) -> SliderDefault {
        const auto& value = field(defaults);
        using Value = std::remove_cvref_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, float>) {
          return {value, row.range->minimum, row.range->maximum};
        } else if constexpr (std::is_same_v<Value, bool>) {
          return {};
        } else {
          return {value.value, std::min<double>(value.min, value.max), std::max<double>(value.min, value.max)};
        }
      },
      row.field);
}

std::string text(std::string_view view) { return std::string(view); }

std::string or_label(std::string_view label, const table::Labels& labels) {
  return text(label.empty() ? labels.label : label);
}

}  // namespace

TableContext::TableContext(table::Table table, plugin::Group first, plugin::Group second,
                           const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect)
    : EffectContext(first, second, user, effect), table_(table) {
  handles_.reserve(table_.params.size());
  for (const table::Param& row : table_.params) {
    const std::string name = text(row.name);
    if (table::kind_of(row) == Kind::checkbox) {
      handles_.push_back(fetch_boolean(name));
    } else {
      handles_.push_back(fetch_double(name));
    }
  }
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

    for (const table::Param& row : table_.params) {
      if (row.group != g) continue;
      OFX::ValueParamDescriptor* param = nullptr;
      if (table::kind_of(row) == Kind::checkbox) {
        const bool on = std::get<table::Field<bool>>(row.field)(defaults) || plugin::group::has(second_mask(), row.on_by);
        param = define_checkbox(descriptor, text(row.name), text(row.labels.label),
                                or_label(row.labels.short_label, row.labels),
                                or_label(row.labels.long_label, row.labels), on, page, *group);
      } else {
        const SliderDefault value = slider_default(row, defaults);
        param = define_slider(descriptor, text(row.name), text(row.labels.label), text(row.hint), &page, group,
                              value.value, value.minimum, value.maximum, row.increment, true);
      }
      if (row.flags & table::secret) param->setIsSecret(true);
      if (row.flags & table::not_animated) param->setAnimates(false);
    }
    // Hidden after its children exist: a hidden group's values still travel with the instance.
    group->setIsSecret(group_row.shown_by != 0 && !plugin::group::has(first_mask(), group_row.shown_by));
  }
}

State TableContext::update_state(State state, const OFX::RenderArguments& args) {
  state = EffectContext::update_state(std::move(state), args);
  const double time = args.time;
  for (size_t i = 0; i < table_.params.size(); ++i) {
    const table::Param& row = table_.params[i];
    OFX::Param* handle = handles_[i];
    std::visit(
        [&](auto field) {
          auto& target = field(state);
          using Value = std::remove_cvref_t<decltype(target)>;
          if constexpr (std::is_same_v<Value, bool>) {
            auto* param = static_cast<OFX::BooleanParam*>(handle);
            if (param) {
              target = (row.flags & table::read_now) ? param->getValue() : param->getValueAtTime(time);
            } else if (row.flags & table::off_if_absent) {
              target = false;
            }
          } else if (auto* param = static_cast<OFX::DoubleParam*>(handle)) {
            // As it stands: no clamping, no scaling.
            const float value = static_cast<float>(param->getValueAtTime(time));
            if constexpr (std::is_same_v<Value, float>) {
              target = value;
            } else {
              target.value = value;
            }
          }
        },
        row.field);
  }
  return state;
}

OFX::Param* TableContext::handle(std::string_view name, table::Kind kind) const {
  for (size_t i = 0; i < table_.params.size(); ++i) {
    if (table_.params[i].name == name && table::kind_of(table_.params[i]) == kind) return handles_[i];
  }
  return nullptr;
}

OFX::DoubleParam* TableContext::slider(std::string_view name) const {
  return static_cast<OFX::DoubleParam*>(handle(name, Kind::slider));
}

OFX::BooleanParam* TableContext::checkbox(std::string_view name) const {
  return static_cast<OFX::BooleanParam*>(handle(name, Kind::checkbox));
}

}  // namespace velumbra::ofx
