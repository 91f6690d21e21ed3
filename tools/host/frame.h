#pragma once
// A picture as the host hands it around: float RGBA, packed rows, row 0 at the bottom as OpenFX orders
// rows.

#include <vector>

namespace velumbra::host {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<float> pixels;  // width * height * 4

  Frame() = default;
  Frame(int width, int height) : width(width), height(height), pixels(size_t(width) * height * 4, 0.0f) {}

  float* at(int x, int y) { return pixels.data() + (size_t(y) * width + x) * 4; }
  const float* at(int x, int y) const { return pixels.data() + (size_t(y) * width + x) * 4; }
  size_t bytes() const { return pixels.size() * sizeof(float); }
};

}  // namespace velumbra::host
