/*
 * Binds the bloom controls a host shows to fields of State::Bloom through a constant table, which
 * the constructor hands to TableContext. The one control with behaviour of its own here is the
 * mask mode: changed_param first asks mask_mode_ whether an edit moves the enable switch, then
 * passes the state to the base class. The follower is given two checkboxes looked up by name, so
 * those names have to match the table's rows.
 */
#include "ofx/plugin/contexts/bloom_context.h"

#include <array>

namespace velumbra::ofx {

namespace {

using table::field;

constexpr std::array groups{
    table::ParamGroup{"bloomGroup", {"Bloom"}, "Bloom"},
};

using B = State::Bloom;
using Emitter = B::Emitter;
// After the field come the increment, the flags, the range and the group bit that a switch is on
// by; a row stops at the last one it needs.
constexpr std::array params{
    table::Param{"bloomHighlightsThreshold", {"Highlights"}, "Apply Highlights Threshold",
                 field<&State::bloom, &B::bloom, &Emitter::thresholds>, 1},
    table::Param{"bloomFalloff", {"Source Limiter"}, "Apply Source Limiter Level", field<&State::bloom, &B::falloff>,
                 1},
    table::Param{"bloomDetails", {"Details"}, "Apply Details Filter",
                 field<&State::bloom, &B::edges_mask, &B::EdgesMask::details_radius>, 1},
    table::Param{"bloomDiffusionDepth", {"Diffusion"}, "Apply Diffusion Depth",
                 field<&State::bloom, &B::bloom, &Emitter::diffusion_amount>, 1},
    table::Param{"bloomAmplifyBrightness", {"Amplify"}, "Apply Amplify Emitter Brightness",
                 field<&State::bloom, &B::bloom, &Emitter::brightness_amplify>, 1},
    table::Param{"bloomLightsMaskLevel", {"Save Lights"}, "Apply Save Lights Level",
                 field<&State::bloom, &B::lights_mask_level>, 1},
    table::Param{"bloomSaturation", {"Saturation"}, "Apply Bloom Saturation Level",
                 field<&State::bloom, &B::saturation>, 1},
    table::Param{"bloomImpact", {"Impact"}, "Apply Bloom Impact", field<&State::bloom, &B::impact>, 1},
    // A host without Mask Mode keeps the mask view as it came; without Enable the stage is off.
    table::Param{"bloomMaskMode", {"Mask Mode"}, {}, field<&State::bloom, &B::mask_view, &State::MaskView::mode>, 0,
                 table::not_animated},
    table::Param{"bloomCorrectionEnabled", {"Enabled"}, {}, field<&State::bloom, &B::enabled>, 0,
                 table::not_animated | table::off_if_absent, {}, plugin::group::bloom},
};

}  // namespace

const table::Table& BloomContext::table() {
  // Built on the first call and shared by later ones. The function is static because its result is
  // an argument of the base class constructor, before this object's members exist.
  static const table::Table bloom{groups, params};
  return bloom;
}

BloomContext::BloomContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                           OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect),
      mask_mode_(checkbox("bloomMaskMode"), checkbox("bloomCorrectionEnabled"), "bloomCorrectionEnabled") {}

// An empty answer from the follower leaves the switch in the state as it came, while false is a
// real answer that turns the stage off; hence the test of the optional before its value is used.
State BloomContext::changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) {
  // The state handed on already carries the new switch.
  if (const std::optional<bool> on = mask_mode_.changed(name, args.time)) state.bloom.enabled = *on;
  return TableContext::changed_param(std::move(state), args, name);
}

}  // namespace velumbra::ofx
