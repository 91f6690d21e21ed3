/*
 * Binds the gate weave sliders and switches to the gate weave record of the state through a static
 * parameter table, which the base class works from. The constructor keeps two slider handles, and
 * update_state uses them to tell a host that has just the older single translation amplitude from
 * one that has the separate axes. In the first case that amplitude has to reach both axes, and the
 * table covers x alone.
 */
#include "ofx/plugin/contexts/gate_weave_context.h"

#include <array>

namespace velumbra::ofx {

namespace {

using table::field;

constexpr std::array groups{
    table::ParamGroup{"gateWeave", {"Gate Weave"}, "Gate Weave"},
};

using W = State::GateWeave;
using Curve = State::TimeCurve;
constexpr table::Range period_frames{1, 120};
constexpr table::Flags switch_flags = table::not_animated | table::read_now | table::off_if_absent;
constexpr std::array params{
    table::Param{"gateWeavePeriod", {"Period"}, "Gate Weave Duration In Frames",
                 field<&State::gate_weave, &W::period>, 0, 0, period_frames},
    // The one translation amplitude of older projects: it feeds an axis whose own slider the
    // host lacks (the x axis here, the y axis in update_state), so it folds before them.
    table::Param{"gateWeaveOffset", {"Translation"}, "Translation Gate Weave Impact",
                 field<&State::gate_weave, &W::translate_curve_x, &Curve::impact>, 1, table::secret},
    table::Param{"gateWeaveOffset_x", {"Translation X"}, "Horizontal translation Gate Weave Impact",
                 field<&State::gate_weave, &W::translate_curve_x, &Curve::impact>, 1},
    table::Param{"gateWeaveOffset_y", {"Translation Y"}, "Vertical translation Gate Weave Impact",
                 field<&State::gate_weave, &W::translate_curve_y, &Curve::impact>, 1},
    table::Param{"gateWeaveRotate", {"Rotation"}, "Rotation Gate Weave Impact",
                 field<&State::gate_weave, &W::rotate, &Curve::impact>, 1},
    table::Param{"gateWeaveImpact", {"Impact"}, "Total Impact Gate Weave", field<&State::gate_weave, &W::impact>, 1},
    table::Param{"gateWeaveKeepSize", {"Auto Zoom", "Zoom and Keep Source Size", "Zoom and Keep Source Size"}, {},
                 field<&State::gate_weave, &W::auto_zoom>, 0, switch_flags},
    table::Param{"gateWeaveEnabled", {"Enabled"}, {}, field<&State::gate_weave, &W::enabled>, 0, switch_flags, {},
                 plugin::group::gate_weave},
};

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for later callers.
const table::Table& GateWeaveContext::table() {
  static const table::Table weave{groups, params};
  return weave;
}

// table() is static, so it can be called before the base exists; slider() needs the finished base,
// which holds here because members are initialised after it.
GateWeaveContext::GateWeaveContext(plugin::Group first, plugin::Group second,
                                   const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect),
      offset_(slider("gateWeaveOffset")),
      offset_y_(slider("gateWeaveOffset_y")) {}

State GateWeaveContext::update_state(State state, const OFX::RenderArguments& args) {
  state = TableContext::update_state(std::move(state), args);
  // Runs after the base call, which has folded the table into the same state. With both handles
  // present the y slider has its own table row and nothing is added here.
  if (offset_ && !offset_y_) fold_value(offset_, args.time, state.gate_weave.translate_curve_y.impact.value);
  return state;
}

}  // namespace velumbra::ofx
