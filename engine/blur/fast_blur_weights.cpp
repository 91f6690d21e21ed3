#include "engine/blur/fast_blur_weights.h"

#include <cmath>

#include "kernels/weights.h"

namespace velumbra {

void GenerateGaussShaderKernelWeightsAndOffsets(float radius, std::vector<float>& weights,
                                                std::vector<float>& offsets, float& sigma, int& count, bool,
                                                bool) {
  radius = math::sanitize_radius(radius);
  std::vector<float> kernel;
  if (radius == 0.0f) {
    sigma = 0.0f;
    kernel = {0.0f, 1.0f, 0.0f};
  } else {
    sigma = 2.0f * radius / 3.0f;
    math::make_gaussian_kernel(kernel, static_cast<size_t>(4.0f * std::ceil(radius) - 1.0f), sigma);
  }

  // One side of the kernel from the centre out; the centre is halved because both sides read it.
  const int h = static_cast<int>(kernel.size()) / 2;
  std::vector<float> one;
  one.reserve(h + 1);
  one.push_back(kernel[h] * 0.5f);
  for (int i = h - 1; i >= 0; --i) one.push_back(kernel[i]);

  count = (h + 1) / 2;
  const size_t first = weights.size();
  for (int i = 0; i < count; ++i) weights.push_back(one[2 * i] + one[2 * i + 1]);
  for (int i = 0; i < count; ++i) {
    const float w = weights[first + i];
    // A pair whose taps both underflowed has no position of its own; 2i keeps the offset finite.
    offsets.push_back(2.0f * i + (w > 0.0f ? one[2 * i + 1] / w : 0.0f));
  }
}

}  // namespace velumbra
