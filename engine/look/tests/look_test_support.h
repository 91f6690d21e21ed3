#pragma once
// Small frames and a runner for the film-look pass tests on the OpenCL device.

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/state.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra::testing {

using Rgba = std::array<float, 4>;

// Texels that film-look maths trips over: black, below the density floor, mid grey, white,
// highlights far above 1, saturated primaries, out-of-gamut negatives and a signed zero; alpha
// differs per texel so a pass that touches it shows.
inline std::vector<Rgba> awkward_colours() {
  return {{0.0f, 0.0f, 0.0f, 1.0f},    {1e-5f, 2e-4f, 5e-6f, 0.5f},  {0.18f, 0.18f, 0.18f, 0.25f},
          {1.0f, 1.0f, 1.0f, 0.0f},    {12.0f, 40.0f, 6.5f, 1.0f},   {1.0f, 0.0f, 0.0f, 0.75f},
          {0.0f, 0.9f, 0.05f, 1.0f},   {0.02f, 0.03f, 1.0f, 2.0f},   {-0.05f, 0.3f, 0.6f, 1.0f},
          {0.7f, 0.35f, 0.12f, -1.0f}, {-0.0f, 0.5f, 0.25f, 1.0f},   {3.0f, 0.4f, 0.01f, 0.1f}};
}

inline std::vector<float> flatten(const std::vector<Rgba>& colours) {
  std::vector<float> texels;
  for (const Rgba& c : colours) texels.insert(texels.end(), c.begin(), c.end());
  return texels;
}

inline Rgba texel(const std::vector<float>& texels, size_t i) {
  return {texels[4 * i], texels[4 * i + 1], texels[4 * i + 2], texels[4 * i + 3]};
}

inline double luminance(const Rgba& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }

// Runs one pass over `texels` (width x height) and returns the destination's texels; in place
// (source and destination one texture) as the frame pipeline runs it, or into a second texture.
template <typename Pass>
std::vector<float> render(const State& state, const std::vector<float>& texels, size_t width, size_t height,
                          bool in_place = false) {
  auto source = make_texture(width, height, 1, texels);
  auto destination = in_place ? source : make_texture(width, height);
  Pass pass(queue(), state, source, destination, true, kernel_library());
  pass.process();
  return read(destination);
}

// The awkward colours as a 4 x 3 frame.
template <typename Pass>
std::vector<float> render_awkward(const State& state, bool in_place) {
  return render<Pass>(state, flatten(awkward_colours()), 4, 3, in_place);
}

}  // namespace velumbra::testing
