#pragma once
// The reader of .cube text 3D LUTs.
//
// Keywords (any case): TITLE (ignored, whatever follows), LUT_3D_SIZE n (2 to 256, once),
// DOMAIN_MIN 0 0 0, DOMAIN_MAX 1 1 1 and LUT_3D_INPUT_RANGE 0 1 (other domains are refused: the
// grid would be applied over the wrong range). Every other line is a data point of three finite
// numbers, red varying fastest: point k is grid point (k mod n, (k / n) mod n, k / n^2), which is
// the texture order. '#' lines and blank lines are skipped anywhere; CRLF line ends are read like
// LF. Numbers are read locale-free and must be whole words.
//
// Every failure throws velumbra::Error (never std::bad_alloc or another exception): 300 for 1D
// and 2D files, 504 for a malformed or repeated size, a malformed or other domain, video-range
// LUTs, a malformed data line, a point count other than size^3 (a point past it fails at that
// line) and a file without a size. Line numbers in messages count the lines handled before the
// failing one, skipped lines excluded, so the first keyword line is line 0.

#include <cstddef>
#include <istream>
#include <vector>

#include "core/math.h"

namespace velumbra {

struct CubeParser {
  std::vector<float> data;  // red, green, blue, 1 per point
  size_t lut_size = 0;
  size_t channels = 4;
  math::float3 domain_min = {0.0f, 0.0f, 0.0f};
  math::float3 domain_max = {1.0f, 1.0f, 1.0f};
};

std::istream& operator>>(std::istream& stream, CubeParser& parser);

}  // namespace velumbra
