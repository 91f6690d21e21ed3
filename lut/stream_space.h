#pragma once
// The stream colour-space record: the colour space of frames entering or leaving the film-look
// chain. It is a plain value copied freely (inside every State copy, by every pass); the GPU gets
// it as the fixed 480-byte image of lut/stream_space_abi.h, written by pack_stream_space.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lut/stream_space_abi.h"
#include "core/math.h"

// Which way a stream conversion goes. Global, as the GPU functions share it; 32 bits wide because
// the value also travels as a 32-bit kernel argument and holds the profile tag 2.
enum VLBR_TransformDirection : int32_t {
  VLBR_TransformDirectionForward = 0,  // into the stream space (output conversion)
  VLBR_TransformDirectionInverse = 1,  // out of the stream space (input conversion)
  // Tag the camera and film profile passes give their caches; never handed to a stream transform.
  VLBR_TransformDirectionProfile = 2,
};

namespace velumbra {

struct _VLBR_StreamSpace_ {
  // A transfer curve: an on/off switch and six parameters.
  struct CurveParams {
    bool enabled = false;
    std::array<float, 6> values{};
    bool operator==(const CurveParams&) const = default;
  };

  // A 3D LUT of the space. `data` points at size³ × 4 floats of program data that lives for the
  // whole process, grid point (r, g, b) at index r + size·(g + size·b); copies share it.
  struct LutParams {
    bool enabled = false;
    uint32_t size = 0;
    uint32_t channels = 0;
    const float* data = nullptr;
    bool operator==(const LutParams&) const = default;
  };

  // The LUT part of a record: the identity flag and the two LUT blocks.
  struct LutPart {
    bool lut_is_identity = false;
    LutParams forward_lut;
    LutParams inverse_lut;
  };

  // Every number, flag and matrix element zero, no LUTs, empty strings.
  _VLBR_StreamSpace_();

  void set_lut_part(const LutPart& part);

  int32_t type = 0;  // 0 for the named colour spaces, 30 for the camera entry
  bool space_flag = false;
  bool function_is_identity = false;
  math::float4x4 first_matrix;
  math::float4x4 second_matrix;
  CurveParams gamma;
  CurveParams curve_parameters;
  std::array<uint8_t, 16> extra_parameters{};
  bool lut_is_identity = false;
  LutParams forward_lut;  // direction 0
  LutParams inverse_lut;  // direction 1
  std::string id;         // saved in presets, e.g. "rec_709_g22"
  std::string name;       // shown to the user, e.g. "Rec.709"
};

// The stream type of the camera entry, whose conversion a camera profile does.
inline constexpr int32_t kCameraStreamType = 30;

// The RGBA floats of an identity 3D LUT of n (2 or more) points per axis: grid point (r, g, b) at
// index r + n * (g + n * b) holds (r, g, b) / (n - 1) and alpha 1.
std::vector<float> identity_lut_grid(size_t n);

// The LUT part that stands for "no LUT": identity flag set, both blocks enabled over one
// process-wide 4 × 4 × 4 identity grid (built once, on first call; thread-safe).
const _VLBR_StreamSpace_::LutPart& stream_space_transform_lut_identity();

// The byte image the stream transform kernel receives; host addresses and strings are zero.
VLBR_StreamSpace pack_stream_space(const _VLBR_StreamSpace_& space);

}  // namespace velumbra
