/*
 * Binds the halation controls to the halation record of the state and keeps two relations between
 * them while the user edits. An edit passes through the base class first, then through the Mask
 * Mode follower, and last through the check that orders the source limiter and the background
 * gain. That last step writes to the host's parameters and leaves the returned state as it is.
 */
#include "ofx/plugin/contexts/halation_context.h"

#include <array>

namespace velumbra::ofx {

namespace {

using table::field;

constexpr std::array groups{
    table::ParamGroup{"halationGroup", {"Halation", "Halation", "Processing Halation From Red Wave Components"},
                      "Halation"},
};

// Without their switches the stage and its mask view are off.
constexpr table::Flags switch_flags = table::not_animated | table::off_if_absent;
using H = State::Halation;
using Exposure = H::Exposure;
constexpr std::array params{
    table::Param{"halationExposureThresholdLow", {"Source Limiter"}, "Set Source Brightness Limiter",
                 field<&State::halation, &H::exposure, &Exposure::low>, 1},
    table::Param{"halationExposureThresholdHigh", {"Background Gain"}, "Set Background Gain Level",
                 field<&State::halation, &H::exposure, &Exposure::high>, 1},
    table::Param{"halationEdgeBlending", {"Smoothness"}, "Set Halation Smoothness",
                 field<&State::halation, &H::edge_blending>, 1},
    table::Param{"halationDiffusion", {"Local Diffusion"}, "Apply Local Halation Diffusion",
                 field<&State::halation, &H::local_diffusion>, 1},
    table::Param{"halationSaveLights", {"Global Diffusion"}, "Apply Global Halation and Scattering",
                 field<&State::halation, &H::global_diffusion>, 1},
    table::Param{"halationPower", {"Amplify"}, "Apply Halation Amplify", field<&State::halation, &H::power>, 1},
    table::Param{"halationHue", {"Hue"}, "Apply Halation Hue", field<&State::halation, &H::hue>, 1},
    table::Param{.name = "halationDefringe",
                 .labels = {"Blue Comp."},
                 .hint = "Set Blue Compensation under Halation",
                 .field = field<&State::halation, &H::blue_compensation>,
                 .increment = 1,
                 .shown_by = plugin::group::halation_blue_compensation},
    table::Param{"halationOpacity", {"Impact"}, "Apply Halation Impact", field<&State::halation, &H::opacity>, 1},
    table::Param{"halationMaskMode", {"Mask Mode"}, {}, field<&State::halation, &H::mask_view, &State::MaskView::mode>,
                 0, switch_flags},
    table::Param{"halationEnabled", {"Enabled"}, {}, field<&State::halation, &H::enabled>, 0, switch_flags, {},
                 plugin::group::halation},
};

}  // namespace

const table::Table& HalationContext::table() {
  static const table::Table halation{groups, params};
  return halation;
}

// The handles are null where the host lacks the parameter, and changed_param tests for that. The
// follower takes the switch's name as well as its handle, since edits arrive by name.
HalationContext::HalationContext(plugin::Group first, plugin::Group second,
                                 const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect),
      limiter_(slider("halationExposureThresholdLow")),
      gain_(slider("halationExposureThresholdHigh")),
      mask_mode_(checkbox("halationMaskMode"), checkbox("halationEnabled"), "halationEnabled") {}

State HalationContext::changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) {
  state = TableContext::changed_param(std::move(state), args, name);
  // The condition tests whether the optional holds a value, not the value itself, so switching the
  // stage off also reaches the state. For edits of other parameters it is empty and enabled stays
  // as the base left it.
  if (const std::optional<bool> on = mask_mode_.changed(name, args.time)) state.halation.enabled = *on;
  if (!limiter_ || !gain_) return state;
  // The limiter never rises above the gain: the edited one carries the other with it.
  const double limiter = limiter_->getValueAtTime(args.time);
  const double gain = gain_->getValueAtTime(args.time);
  // Equal values count as ordered. When a write below comes back as an edit and finds the two
  // equal, it stops here instead of writing again.
  if (limiter <= gain) return state;
  // With the gain at 40, raising the limiter to 60 sets the gain to 60. Lowering the gain to 40
  // under a limiter of 60 sets the limiter to 40 instead. An edit of another parameter matches
  // neither name and moves nothing.
  if (name == "halationExposureThresholdLow") gain_->setValue(limiter);
  if (name == "halationExposureThresholdHigh") limiter_->setValue(gain);
  return state;
}

}  // namespace velumbra::ofx
