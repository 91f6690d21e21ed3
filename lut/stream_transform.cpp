/*
 * Binds the arguments of the stream-space conversion. The constructor stores the space, direction
 * and impact, and setup turns them into bindings 2 to 7, fetching the LUT by queue, space and
 * direction, before it hands over to Kernel::setup.
 */
#include "lut/stream_transform.h"

#include "lut/stream_space_cache.h"

namespace velumbra {

StreamTransform::StreamTransform(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                                 const std::shared_ptr<TextureHolder>& destination, const _VLBR_StreamSpace_& space,
                                 VLBR_TransformDirection direction, float impact, bool wait_until_completed,
                                 const std::string& library_path)
    : Kernel(command_queue, "kernel_stream_transform", source, destination, wait_until_completed, library_path),
      space_(space),
      direction_(direction),
      impact_(impact) {}

void StreamTransform::setup(CommandEncoder& encoder) {
  // Fetched before anything is bound, so a LUT that cannot be made throws with the encoder
  // untouched.
  const auto lut = stream_space_cache::instance().get_lut(get_command_queue(), space_, direction_);
  const bool lut_enabled = space_.lut_is_identity || direction_ != VLBR_TransformDirectionForward
                               ? space_.inverse_lut.enabled
                               : space_.forward_lut.enabled;
  // A local is enough here, as the record is bound by address and size.
  const VLBR_StreamSpace image = pack_stream_space(space_);
  encoder.set(lut->get_texture(), 2);
  encoder.set(&image, sizeof image, 3);
  encoder.set(static_cast<int>(direction_), 4);
  encoder.set(lut_enabled, 5);
  encoder.set(!space_.function_is_identity, 6);
  encoder.set(impact_, 7);
  Kernel::setup(encoder);
}

}  // namespace velumbra
