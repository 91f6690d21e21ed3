/*
 * Ties the vignette parameters to their fields in the state through one constant table, which
 * TableContext receives at construction. Each row names a parameter and the path to its field, so
 * a new control starts as a row here. On update the base runs first and the override then fixes
 * the mask view mode.
 */
#include "ofx/plugin/contexts/vignette_context.h"

#include <array>

namespace velumbra::ofx {

namespace {

using table::field;

constexpr std::array groups{
    table::ParamGroup{"vignetteGroup", {"Vignette"}, "Vignette"},
};

using V = State::Vignette;
using Gradient = V::Gradient;
constexpr std::array params{
    table::Param{"vignetteExposure", {"Exposure"}, "Apply Vignette Exposure", field<&State::vignette, &V::exposure>, 1},
    table::Param{"vignetteGradientSize", {"Size"}, "Apply Vignette Size",
                 field<&State::vignette, &V::gradient, &Gradient::size>, 1},
    table::Param{"vignetteGradientFeather", {"Feather"}, "Apply Vignette Feather",
                 field<&State::vignette, &V::gradient, &Gradient::feather>, 1},
    // Raised by the overlay while the centre is dragged.
    table::Param{"vignettePositionInteraction", {"Interaction"}, {},
                 field<&State::vignette, &V::position, &State::Position::in_progress>, 0,
                 table::secret | table::off_if_absent},
    table::Param{"vignetteRatio", {"Aspect Ratio"}, "Apply Vignette Aspect Ratio", field<&State::vignette, &V::ratio>,
                 1},
    table::Param{"vignettePosition", {"Center"}, "Position of Vignette Center",
                 field<&State::vignette, &V::position, &State::Position::coord>},
    table::Param{"vignetteEnabled", {"Enable"}, {}, field<&State::vignette, &V::enabled>, 0,
                 table::not_animated | table::read_now | table::off_if_absent, {}, plugin::group::vignette},
};

}  // namespace

const table::Table& VignetteContext::table() {
  // The table is built once and lives until the process ends, so the reference stays valid. The
  // constructor calls this while its base is still unbuilt, which is why it can use no instance
  // member.
  static const table::Table vignette{groups, params};
  return vignette;
}

VignetteContext::VignetteContext(plugin::Group first, plugin::Group second,
                                 const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect) {}

State VignetteContext::update_state(State state, const OFX::RenderArguments& args) {
  // The state is moved into the base and replaced by what it returns. The mode is cleared after
  // this, so the result holds false whatever the base returned.
  state = TableContext::update_state(std::move(state), args);
  // The effect has no mask-view control: the pass always shows the picture.
  state.vignette.mask_view.mode = false;
  return state;
}

}  // namespace velumbra::ofx
