#pragma once
// CPU references for the kernel tests: small RGBA float images and the plain loops the GPU
// functions must agree with.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace velumbra::testing {

struct Image {
  size_t width = 0, height = 0;
  std::vector<float> texels;  // RGBA, row-major

  Image(size_t w, size_t h, float value = 0.0f) : width(w), height(h), texels(w * h * 4, value) {}
  Image(size_t w, size_t h, std::vector<float> data) : width(w), height(h), texels(std::move(data)) {}

  float& at(size_t x, size_t y, int c) { return texels[(x + width * y) * 4 + c]; }
  float at(size_t x, size_t y, int c) const { return texels[(x + width * y) * 4 + c]; }
  float clamped(long x, long y, int c) const {
    return at(size_t(std::clamp<long>(x, 0, long(width) - 1)), size_t(std::clamp<long>(y, 0, long(height) - 1)), c);
  }
};

// A smooth test picture with distinct channels: gentle waves plus a bright spot, values up to ~4.
inline Image smooth_image(size_t w, size_t h) {
  Image image(w, h);
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w; ++x) {
      const float u = float(x) / float(w), v = float(y) / float(h);
      const float d = (u - 0.4f) * (u - 0.4f) + (v - 0.6f) * (v - 0.6f);
      image.at(x, y, 0) = 0.5f + 0.4f * std::sin(6.0f * u) * std::cos(4.0f * v) + 3.0f * std::exp(-d * 40.0f);
      image.at(x, y, 1) = 0.3f + 0.2f * std::cos(5.0f * u + 2.0f * v);
      image.at(x, y, 2) = u * v;
      image.at(x, y, 3) = 0.25f + 0.5f * u;
    }
  return image;
}

// The separable convolution with edge clamping of channels 0..2 (alpha kept), tap k at offset
// k - taps.size() / 2.
inline Image convolve_separable(const Image& in, const std::vector<float>& taps) {
  const long half = long(taps.size() / 2);
  Image mid = in, out = in;
  for (int c = 0; c < 3; ++c) {
    for (size_t y = 0; y < in.height; ++y)
      for (size_t x = 0; x < in.width; ++x) {
        double sum = 0;
        for (size_t k = 0; k < taps.size(); ++k) sum += taps[k] * in.clamped(long(x) + long(k) - half, long(y), c);
        mid.at(x, y, c) = float(sum);
      }
    for (size_t y = 0; y < in.height; ++y)
      for (size_t x = 0; x < in.width; ++x) {
        double sum = 0;
        for (size_t k = 0; k < taps.size(); ++k) sum += taps[k] * mid.clamped(long(x), long(y) + long(k) - half, c);
        out.at(x, y, c) = float(sum);
      }
  }
  return out;
}

inline float max_difference(const std::vector<float>& a, const std::vector<float>& b, int channels = 4) {
  float worst = a.size() == b.size() ? 0.0f : INFINITY;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (int(i % 4) < channels) worst = std::max(worst, std::fabs(a[i] - b[i]));
  return worst;
}

}  // namespace velumbra::testing
