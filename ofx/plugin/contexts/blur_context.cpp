#include "ofx/plugin/contexts/blur_context.h"

#include <array>

namespace velumbra::ofx {

namespace {

using table::field;

constexpr std::array groups{
    table::ParamGroup{.name = "blurGroup", .labels = {"Blur"}, .hint = "Blur", .open = true},
};

// The switches hold one value for the clip and are read as they stand now.
constexpr table::Flags switch_flags = table::not_animated | table::read_now;
using B = State::Blur;
constexpr std::array params{
    table::Param{"blurRRadius", {"Red Radius"}, "Apply Blur Red Channel", field<&State::blur, &B::radius_r>, 1},
    table::Param{"blurGRadius", {"Green Radius"}, "Apply Blur Green Channel", field<&State::blur, &B::radius_g>, 1},
    table::Param{"blurBRadius", {"Blue Radius"}, "Apply Blur Blue Channel", field<&State::blur, &B::radius_b>, 1},
    table::Param{"blurGang", {"Gang"}, {}, field<&State::blur, &B::gang>, 0, switch_flags},
    // On by default only for a second mask of the blur bit alone.
    table::Param{"blurEnabled", {"Enabled"}, {}, field<&State::blur, &B::enabled>, 0,
                 switch_flags | table::on_alone, {}, plugin::group::blur},
    table::Param{"blurLegacy", {"Legacy"}, {}, field<&State::blur, &B::legacy>, 0, switch_flags},
};

}  // namespace

const table::Table& BlurContext::table() {
  static const table::Table blur{groups, params};
  return blur;
}

BlurContext::BlurContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                         OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect),
      red_(slider("blurRRadius")),
      green_(slider("blurGRadius")),
      blue_(slider("blurBRadius")),
      gang_(checkbox("blurGang")) {}

State BlurContext::changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) {
  state = TableContext::changed_param(std::move(state), args, name);
  // Only user edits move the gang: the followers' own change reports arrive as plug-in edits and
  // stop here. Switching the gang on aligns nothing until a radius is edited.
  if (args.reason != OFX::eChangeUserEdit || !red_ || !green_ || !blue_ || !gang_ || !gang_->getValue()) {
    return state;
  }
  const std::array radii{red_, green_, blue_};
  const double red = red_->getValueAtTime(args.time);
  if (red == green_->getValueAtTime(args.time) && red == blue_->getValueAtTime(args.time)) return state;
  for (OFX::DoubleParam* leader : radii) {
    if (leader->getName() == name) align(radii, leader, leader->getValueAtTime(args.time));
  }
  return state;
}

}  // namespace velumbra::ofx
