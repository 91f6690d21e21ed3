#pragma once
// The stream transform "kernel_stream_transform": converts a frame out of its stream colour space
// (direction 1, as frames enter the film-look chain) or into it (direction 0, as they leave).
//
// Arguments: 0 source, 1 destination, 2 the space's LUT for the direction from the process-wide
// stream_space_cache (the identity grid when the space has none), 3 the 480-byte record
// (pack_stream_space), 4 the direction (int), 5 whether the LUT applies (bool: the inverse
// block's enabled byte when lut_is_identity is set or the direction is not 0, else the forward
// block's), 6 whether the functional transform applies (bool: not function_is_identity), 7 the
// impact (float). With neither the LUT nor the function applying, the frame passes bit for bit.

#include <memory>
#include <string>
#include <utility>

#include "gpu/kernel.h"
#include "lut/stream_space.h"

namespace velumbra {

class StreamTransform : public Kernel {
 public:
  StreamTransform(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                  const std::shared_ptr<TextureHolder>& destination, const _VLBR_StreamSpace_& space,
                  VLBR_TransformDirection direction, float impact, bool wait_until_completed,
                  const std::string& library_path);

  // Store only; the next dispatch uses them.
  void set_space(_VLBR_StreamSpace_ space) { space_ = std::move(space); }
  void set_direction(VLBR_TransformDirection direction) { direction_ = direction; }
  void set_impact(float impact) { impact_ = impact; }
  const _VLBR_StreamSpace_& get_space() const { return space_; }
  VLBR_TransformDirection get_direction() const { return direction_; }
  float get_impact() const { return impact_; }

  // Throws what the cache throws when the space's LUT cannot be made.
  void setup(CommandEncoder& encoder) override;

 private:
  _VLBR_StreamSpace_ space_;
  VLBR_TransformDirection direction_;
  float impact_;
};

}  // namespace velumbra
