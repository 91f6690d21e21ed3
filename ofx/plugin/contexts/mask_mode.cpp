/*
 * Ties one checkbox's editability to another's value, once at construction and again when
 * changed() is told of the switch.
 */
#include "ofx/plugin/contexts/mask_mode.h"

#include <utility>

namespace velumbra::ofx {

MaskModeFollower::MaskModeFollower(OFX::BooleanParam* mask_mode, OFX::BooleanParam* enable, std::string enable_name)
    : mask_mode_(mask_mode), enable_(enable), enable_name_(std::move(enable_name)) {
  if (mask_mode_ && enable_) mask_mode_->setEnabled(enable_->getValue());
}

std::optional<bool> MaskModeFollower::changed(const std::string& name, double time) const {
  // Without Mask Mode even the switch's own edit gives none, so the caller's state stays
  // unchanged.
  if (!mask_mode_ || name != enable_name_) return std::nullopt;
  const bool on = enable_ && enable_->getValueAtTime(time);
  mask_mode_->setEnabled(on);
  return on;
}

}  // namespace velumbra::ofx
