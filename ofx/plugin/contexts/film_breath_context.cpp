/*
 * Declares the film breath controls and binds them to State::FilmBreath. The class adds nothing to
 * TableContext beyond handing it this table, so a change to a control is a change to its row.
 */
#include "ofx/plugin/contexts/film_breath_context.h"

#include <array>

namespace velumbra::ofx {

namespace {

using table::field;

constexpr std::array groups{
    table::ParamGroup{"filmBreath", {"Film Breath"}, "Film Breath"},
};

using F = State::FilmBreath;
using Curve = State::TimeCurve;
// The period starts at one frame, so zero lies outside the control's range.
constexpr table::Range period_frames{1, 120};
// Exposure, contrast and colour each set the impact of their own time curve, while
// filmBreathImpact sets the separate impact of the whole effect. The two zeros in the period's row
// are its increment and its empty flags, written out to reach the range.
constexpr std::array params{
    table::Param{"filmBreathPeriod", {"Period"}, "Breath Duration In Frames", field<&State::film_breath, &F::period>,
                 0, 0, period_frames},
    table::Param{"filmBreathExposure", {"Exposure"}, "Exposure Breath",
                 field<&State::film_breath, &F::exposure, &Curve::impact>, 1},
    table::Param{"filmBreathContrast", {"Tonal Contrast"}, "Tonal Contrast Breath",
                 field<&State::film_breath, &F::contrast, &Curve::impact>, 1},
    table::Param{"filmBreathColor", {"Color"}, "Color Breath", field<&State::film_breath, &F::color, &Curve::impact>,
                 1},
    table::Param{"filmBreathImpact", {"Impact"}, "Total Impact Breath", field<&State::film_breath, &F::impact>, 1},
    table::Param{"filmBreathEnabled", {"Enabled"}, {}, field<&State::film_breath, &F::enabled>, 0,
                 table::not_animated | table::read_now | table::off_if_absent, {}, plugin::group::film_breath},
};

}  // namespace

const table::Table& FilmBreathContext::table() {
  static const table::Table breath{groups, params};
  return breath;
}

FilmBreathContext::FilmBreathContext(plugin::Group first, plugin::Group second,
                                     const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect) {}

}  // namespace velumbra::ofx
