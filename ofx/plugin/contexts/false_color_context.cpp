#include "ofx/plugin/contexts/false_color_context.h"

#include <array>

namespace velumbra::ofx {

namespace {

using table::field;

// Open when the false colour is the one stage switched on by default, closed beside others.
constexpr std::array groups{
    table::ParamGroup{.name = "falseColorGroup",
                      .labels = {"False Color"},
                      .hint = "False Color Group",
                      .open_alone = plugin::group::false_color},
};

constexpr std::array params{
    // Off by default whatever the masks say: a check the user asks for.
    table::Param{"falseColorEnabled", {"IRE, 16 zones", "Check False Colors", "Check False Colors"}, {},
                 field<&State::output, &State::Output::false_colors, &State::FalseColors::enabled>, 0,
                 table::not_animated | table::read_now},
};

}  // namespace

const table::Table& FalseColorContext::table() {
  static const table::Table false_color{groups, params};
  return false_color;
}

FalseColorContext::FalseColorContext(plugin::Group first, plugin::Group second,
                                     const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect) {}

State FalseColorContext::changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) {
  state = TableContext::changed_param(std::move(state), args, name);
  fold_rows(state, args.time);
  return state;
}

}  // namespace velumbra::ofx
