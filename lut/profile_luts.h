#pragma once
// Camera and film profile LUTs: the square LUT images of a profile's container decoded on the
// profile's command queue and converted into 3D LUTs of their own size (a 512 x 512 image gives a
// 64^3 LUT), each tagged with the stream space and direction of the pass that uses it. A
// conversion has finished on the GPU when load returns; the square images are not kept.
//
// The conversion functions come from `library_path` (empty, as the caches have it: the installed
// kernel library).
//
// load returns the square reader's Error for a payload that does not decode into a square LUT
// (300 for an unsupported format or shape, 400 for bytes that are not an image), and logs
// nothing. Pipeline failures and texture::memory_exception propagate.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "core/error.h"
#include "gpu/command.h"
#include "lut/container/camera_lut_xmp.h"
#include "lut/container/mlut_xmp.h"
#include "lut/lut_transform.h"
#include "lut/stream_space.h"

namespace velumbra {

class CameraProfile : public Command {
 public:
  CameraProfile(CommandQueue command_queue, const _VLBR_StreamSpace_& space, VLBR_TransformDirection direction,
                bool wait_until_completed, const std::string& library_path = "");

  // The converted 3D LUT; null before a load succeeds.
  const std::shared_ptr<CLutTransform>& get() const { return lut_; }

  // Converts the container's payload; a failure keeps the LUT that was there.
  Error load(const CameraLutXmp& container);

 private:
  _VLBR_StreamSpace_ space_;
  VLBR_TransformDirection direction_;
  std::string library_path_;
  std::shared_ptr<CLutTransform> lut_;
};

class FilmProfile : public Command {
 public:
  // A slot per payload position; the film profile pass reads the first three.
  enum Type : int { first = 0, second = 1, third = 2, fourth = 3 };
  static constexpr size_t slot_count = 4;

  FilmProfile(CommandQueue command_queue, const _VLBR_StreamSpace_& space, VLBR_TransformDirection direction,
              bool wait_until_completed, const std::string& library_path = "");

  // The slot's 3D LUT; null when nothing was loaded into it (or for a type outside 0 to 3).
  const std::shared_ptr<CLutTransform>& get(Type type) const;

  // Converts payload i into slot i, in payload order; payloads past the fourth are skipped. The
  // first failure returns at once: slots converted before it keep their new LUTs, later slots
  // their old contents. No payloads is a success that changes nothing.
  Error load(const MLutXmp& container);

 private:
  _VLBR_StreamSpace_ space_;
  VLBR_TransformDirection direction_;
  std::string library_path_;
  std::array<std::shared_ptr<CLutTransform>, slot_count> slots_;
};

}  // namespace velumbra
