/*
 * Binds one slider, outputImpact, to the output opacity of the state and passes that table to
 * TableContext. On update the base runs first, and the override then sets the opacity to its own
 * maximum if no such slider is found.
 */
#include "ofx/plugin/contexts/output_context.h"

#include <array>

namespace velumbra::ofx {

namespace {

using table::field;

constexpr std::array groups{
    table::ParamGroup{.name = "outputGroup", .labels = {"Output"}, .hint = "Output Group", .open = false},
};

constexpr std::array params{
    table::Param{"outputImpact", {"Total Impact"}, "Apply global film impact correction",
                 field<&State::output, &State::Output::opacity>, 1},
};

}  // namespace

const table::Table& OutputContext::table() {
  // Built on the first call and shared by all instances; the constructor calls this before its
  // base exists, so it must stay static.
  static const table::Table output{groups, params};
  return output;
}

OutputContext::OutputContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                             OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect) {}

State OutputContext::update_state(State state, const OFX::RenderArguments& args) {
  state = TableContext::update_state(std::move(state), args);
  // Without the slider the look applies in full.
  if (!slider("outputImpact")) state.output.opacity.value = state.output.opacity.max;
  return state;
}

}  // namespace velumbra::ofx
