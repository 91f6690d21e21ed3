#include "engine/input/stream_input.h"

#include <algorithm>

#include "engine/defaults.h"
#include "lut/vel2020.h"

namespace velumbra::processor {

namespace {

// The transfer curve an alternate host hands its frames through: a plain 2.0 gamma.
const _VLBR_StreamSpace_::CurveParams alternate_host_gamma{true, {2.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}};

// The functional part every entry shares; it depends only on the host kind. Hosts other than the
// alternate one hand frames over as they are, so their conversion is the identity.
_VLBR_StreamSpace_ host_transform() {
  _VLBR_StreamSpace_ space;
  space.first_matrix.eye();
  space.second_matrix.eye();
  if (Defaults::get_host() == Defaults::host_alternate) {
    space.gamma = alternate_host_gamma;  // the gamma alone: the matrices stay the identity
  } else {
    space.function_is_identity = true;
  }
  return space;
}

_VLBR_StreamSpace_ entry(const _VLBR_StreamSpace_& transform, int32_t type, bool space_flag, const char* id,
                         const char* name) {
  _VLBR_StreamSpace_ space = transform;
  space.type = type;
  space.space_flag = space_flag;
  space.id = id;
  space.name = name;
  return space;
}

}  // namespace

StreamInput::StreamInput() {
  const _VLBR_StreamSpace_ transform = host_transform();
  sources_.push_back(entry(transform, 0, true, "rec_709_g22", "Rec.709"));
  sources_.push_back(entry(transform, 0, true, "rec_2020_g22", "Rec.2020"));
  if (Defaults::is_aces_supported()) {
    _VLBR_StreamSpace_ aces = entry(transform, 0, false, "aces_cct_ap1", "ACEScct (AP1)");
    aces.forward_lut = ocio::VEL2020::forward::lut::params();
    aces.inverse_lut = ocio::VEL2020::inverse::lut::params();
    sources_.push_back(std::move(aces));
  }
  if (Defaults::is_camera_supported()) {
    sources_.push_back(entry(transform, kCameraStreamType, true, "camera", "Choose Camera"));
  }
}

const _VLBR_StreamSpace_& StreamInput::get_source_by_index(size_t index) const {
  return index < sources_.size() ? sources_[index] : sources_.front();
}

size_t StreamInput::get_source_index_by_id(const std::string& id) const {
  const auto found = std::ranges::find(sources_, id, &_VLBR_StreamSpace_::id);
  return found == sources_.end() ? npos : static_cast<size_t>(found - sources_.begin());
}

size_t StreamInput::get_source_index_by_name(const std::string& name) const {
  const auto found = std::ranges::find(sources_, name, &_VLBR_StreamSpace_::name);
  return found == sources_.end() ? npos : static_cast<size_t>(found - sources_.begin());
}

}  // namespace velumbra::processor
