#include "engine/state.h"

namespace velumbra {

float State::Limits::get_normalized_value() const {
  // An empty range has no position inside it; dividing by zero would hand the passes NaN or an
  // infinity, so it maps to the start of the output range instead.
  if (max == min) return out_min;
  return out_min + (value - min) / (max - min) * (out_max - out_min);
}

float State::Threshold::get_upper() const {
  const float u = max == min ? 0.0f : (upper_value - min) / (max - min);
  return (1.0f - u) * 0.5f + 0.5f;
}

float State::Bloom::Emitter::get_diffusion_depth() const {
  return 12.0f * diffusion_amount.get_normalized_value();
}

float State::Bloom::get_smoothness() const {
  return 36.0f * bloom.diffusion_amount.get_normalized_value();
}

State::Input::Input() {
  space.id = "rec_709_g22";
  space.name = "Rec.709";
  space.function_is_identity = true;
  space.first_matrix.eye();
  space.second_matrix.eye();
  space.set_lut_part(stream_space_transform_lut_identity());
}

}  // namespace velumbra
