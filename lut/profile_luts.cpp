/*
 * Turns the payload images of a profile container into 3D LUTs on the GPU. Both load methods go
 * through one helper, which decodes an image into a temporary square LUT, converts it, and hands
 * back either the finished LUT or the decoder's Error. A profile's own pointer is replaced only
 * after its conversion has succeeded, so a payload that fails to decode leaves the old LUT in
 * place.
 */
#include "lut/profile_luts.h"

#include <expected>

#include "lut/square_input.h"

namespace velumbra {

namespace {

// One payload image as a 3D LUT of the square LUT's own size; the square LUT is dropped once the
// conversion has finished.
Expected<std::shared_ptr<CLutTransform>> convert(CommandQueue command_queue, const std::vector<uint8_t>& payload,
                                                 const _VLBR_StreamSpace_& space, VLBR_TransformDirection direction,
                                                 const std::string& library_path) {
  // A local is enough only because the conversion below waits for the GPU before its constructor
  // returns.
  CLutSquareInput square(command_queue);
  if (Error error = square.load_from_image(payload)) return std::unexpected(error);
  // Size 0 takes the square LUT's own size: a 512 x 512 payload has level 8 and gives 64 points
  // per axis.
  return std::make_shared<CLutTransform>(command_queue, square, CLut::Type::lut_3d, 0, space, direction,
                                         Command::WAIT_UNTIL_COMPLETED, library_path);
}

}  // namespace

CameraProfile::CameraProfile(CommandQueue command_queue, const _VLBR_StreamSpace_& space,
                             VLBR_TransformDirection direction, bool wait_until_completed, const std::string& library_path)
    : Command(command_queue, wait_until_completed), space_(space), direction_(direction), library_path_(library_path) {}

Error CameraProfile::load(const CameraLutXmp& container) {
  auto lut = convert(get_command_queue(), container.get_clut(), space_, direction_, library_path_);
  if (!lut) return lut.error();
  lut_ = std::move(*lut);
  return Error();
}

FilmProfile::FilmProfile(CommandQueue command_queue, const _VLBR_StreamSpace_& space,
                         VLBR_TransformDirection direction, bool wait_until_completed, const std::string& library_path)
    : Command(command_queue, wait_until_completed), space_(space), direction_(direction), library_path_(library_path) {}

const std::shared_ptr<CLutTransform>& FilmProfile::get(Type type) const {
  static const std::shared_ptr<CLutTransform> none;
  // A negative type wraps to a huge size_t, so one comparison turns away both ends of the range;
  // -1 gets the static null pointer, which can be returned by reference.
  const auto slot = static_cast<size_t>(type);
  return slot < slot_count ? slots_[slot] : none;
}

Error FilmProfile::load(const MLutXmp& container) {
  const auto& payloads = container.get_cluts();
  for (size_t i = 0; i < payloads.size() && i < slot_count; ++i) {
    auto lut = convert(get_command_queue(), payloads[i], space_, direction_, library_path_);
    if (!lut) return lut.error();
    slots_[i] = std::move(*lut);
  }
  return Error();
}

}  // namespace velumbra
