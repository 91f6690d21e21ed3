/*
 * Declares the film grain parameters as a static table that ties each one to a field of the grain
 * record, and hands that table to the base class. There is no override here, so reading the
 * values, handling edits and building the state are left to the base class.
 */
#include "ofx/plugin/contexts/grain_context.h"

#include <array>

namespace velumbra::ofx {

namespace {

using table::field;

constexpr std::array groups{
    table::ParamGroup{"grainGroup", {"Film Grain", "Film Grain Emulation", "Film Grain Emulation"}, "Film Grain"},
};

using G = State::Grain;
// Uniformity and Clustered are declared secret yet are bound to state fields like the visible
// controls. Uniformity is also the one row with an explicit range, 0.4 to 3.0, and it has the
// finest step, 0.001.
constexpr std::array params{
    table::Param{"grainSizeScale", {"Size"}, "Apply Grain Size", field<&State::grain, &G::scale>, 0.01},
    table::Param{"grainAmount", {"Amount"}, "Apply Total Grain Amount", field<&State::grain, &G::amount>, 1},
    table::Param{"grainResolutionFactor", {"Film Resolution"}, "Apply Total Film Resolution",
                 field<&State::grain, &G::resolution_factor>, 0.5},
    table::Param{"grainShadows", {"Shadows"}, "Apply Grain Shadows Amount", field<&State::grain, &G::shadows>, 1},
    table::Param{"grainMidtones", {"Midtones"}, "Apply Grain Midtones Amount", field<&State::grain, &G::midtones>, 1},
    table::Param{"grainHighlights", {"Highlights"}, "Apply Grain Highlights Amount",
                 field<&State::grain, &G::highlights>, 1},
    table::Param{"grainColorAmount", {"Chroma"}, "Apply Grain Chroma Amount", field<&State::grain, &G::color>, 1},
    table::Param{"grainClusterSize", {"Uniformity"}, "Apply Grain Uniformity Amount",
                 field<&State::grain, &G::cluster_size>, 0.001, table::secret, table::Range{0.4, 3.0}},
    table::Param{"grainIsClustered", {"Clustered"}, {}, field<&State::grain, &G::is_clustered>, 0, table::secret},
    // Without its switch the stage is off, whatever the other values say.
    table::Param{"grainEnabled", {"Enable"}, {}, field<&State::grain, &G::enabled>, 0,
                 table::not_animated | table::off_if_absent, {}, plugin::group::grain},
};

}  // namespace

// Static, so the constructor can pass the result to the base before any part of the object exists.
const table::Table& GrainContext::table() {
  static const table::Table grain{groups, params};
  return grain;
}

GrainContext::GrainContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                           OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect) {}

}  // namespace velumbra::ofx
