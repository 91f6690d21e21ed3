#pragma once
// The "Mask Mode" checkbox of a light stage (halation, bloom) is editable only while the stage's
// Enable switch is on. It follows the switch from the instance's creation on and on every edit of
// the switch; never from a render, where a host may refuse a parameter change and so fail frames.

#include <optional>
#include <string>

#include "ofx/support/support.h"

namespace velumbra::ofx {

class MaskModeFollower {
 public:
  // Either handle may be null (a host without the parameter): then nothing follows.
  MaskModeFollower(OFX::BooleanParam* mask_mode, OFX::BooleanParam* enable, std::string enable_name);

  // After an edit of `name`: when it is the Enable switch, its value at `time` (off without its
  // handle), which Mask Mode now follows; otherwise none.
  std::optional<bool> changed(const std::string& name, double time) const;

 private:
  OFX::BooleanParam* mask_mode_;
  OFX::BooleanParam* enable_;
  std::string enable_name_;
};

}  // namespace velumbra::ofx
