/*
 * Declares the black point, white point, colour mode and enable controls of the expand stage and
 * binds them to State::Expand. TableContext reads them, and update_state then fixes the one value
 * that has no control.
 */
#include "ofx/plugin/contexts/film_expand_context.h"

#include <array>

namespace velumbra::ofx {

namespace {

using table::field;

// Its own group name: the blur context's group is "blurGroup", and both may be selected.
constexpr std::array groups{
    table::ParamGroup{.name = "expandGroup", .labels = {"Expand"}, .hint = "Expand", .open = true},
};

using E = State::Expand;
// The mode sits in the nested value, beside the impact that update_state sets, while the two
// points and the switch belong to State::Expand itself. The points have an increment of 1 and may
// be animated; the mode and the switch may not.
constexpr std::array params{
    table::Param{"blackPoint", {"Black Point"}, "Apply black point correction", field<&State::expand, &E::blacks>, 1},
    table::Param{"whitePoint", {"White Point"}, "Apply white point correction", field<&State::expand, &E::whites>, 1},
    table::Param{"colorMode", {"Color Mode"}, "Choose Expanding Color Mode",
                 table::Choice{field<&State::expand, &E::value, &E::Value::mode>, &blending_modes}, 0,
                 table::not_animated},
    table::Param{"expandEnabled", {"Enabled"}, {}, field<&State::expand, &E::enabled>, 0, table::not_animated, {},
                 plugin::group::film_expand},
};

}  // namespace

const table::Table& FilmExpandContext::table() {
  static const table::Table expand{groups, params};
  return expand;
}

FilmExpandContext::FilmExpandContext(plugin::Group first, plugin::Group second,
                                     const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect) {}

State FilmExpandContext::update_state(State state, const OFX::RenderArguments& args) {
  // The base class goes first, so nothing it writes to the state can replace the impact set below.
  state = TableContext::update_state(std::move(state), args);
  // The expand has no strength control: it always applies in full.
  state.expand.value.impact = 1;
  return state;
}

}  // namespace velumbra::ofx
