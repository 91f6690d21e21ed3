#include "kernels/weights.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace velumbra::math {

void make_gaussian_kernel(std::vector<float>& weights, size_t size, float sigma) {
  weights.resize(size);
  if (size == 0) return;
  const auto centre = static_cast<long long>(std::floor(static_cast<float>(size) * 0.5f));
  if (!(sigma > 0.0f)) {
    // The limit of a narrowing Gaussian, where the centre tap would be 0 / 0: the unit tap.
    std::fill(weights.begin(), weights.end(), 0.0f);
    weights[centre] = 1.0f;
    return;
  }
  float sum = 0.0f;
  for (size_t i = 0; i < size; ++i) {
    const float x = static_cast<float>(static_cast<long long>(i) - centre) / sigma;
    weights[i] = std::exp(-0.5f * x * x);
    sum += weights[i];
  }
  for (float& w : weights) w /= sum;
}

void make_gaussian_kernel(std::pair<std::vector<float>, std::vector<float>>& kernel, float sigma,
                          float accuracy, int max_size) {
  const int limit = std::max(max_size, 16);
  // The reach as a float first: an accuracy of 0 makes it infinite (the kernel runs to the limit),
  // one of 1 or more NaN or 1 (the centre alone), and neither may reach the int conversion.
  const float reach = std::ceil(std::sqrt(-2.0f * std::log(accuracy)) * sigma) + 1.0f;
  const int need = reach >= static_cast<float>(limit) ? limit : reach >= 1.0f ? static_cast<int>(reach) : 1;
  const int n = std::min(limit, need);
  auto& [first, second] = kernel;
  first.assign(n, 0.0f);
  second.assign(n, 0.0f);

  const double two_sigma2 = 2.0 * double(sigma) * double(sigma);
  // Without a width (sigma 0, where tap 0 would be 0 / 0) only the centre tap is left.
  for (int i = 0; i < n; ++i)
    first[i] = two_sigma2 > 0.0 ? static_cast<float>(std::exp(-double(i) * i / two_sigma2)) : i == 0 ? 1.0f : 0.0f;

  if (need < limit && n >= 4) {
    // Replace the far tail by a parabola that meets the curve where sqrt(tap) / distance-from-end
    // stops decreasing, so the cut end reaches zero smoothly instead of with a step.
    const int h = n / 2;
    float previous = FLT_MAX;
    float c = 0.0f;
    int j = n - 1;
    for (int k = 1; j > h; --j, ++k) {
      const float v = std::sqrt(first[j]) / static_cast<float>(k);
      if (!(v < previous)) break;
      previous = c = v;
    }
    const int s = j > h ? j + 2 : std::min({h, need, limit}) + 2;
    for (int i = s; i < n; ++i) {
      const float d = static_cast<float>(n - i);
      first[i] = c * c * d * d;
    }
  }

  float norm = sigma * 2.5066283f;
  if (need < limit) {
    float tail = 0.0f;
    for (int i = 1; i < n; ++i) tail += first[i];
    norm = first[0] + 2.0f * tail;
  }
  for (float& w : first) w /= norm;

  second[0] = 0.5f - first[0] / 2.0f;
  for (int i = 1; i < n; ++i) second[i] = second[i - 1] - first[i];
}

void make_gaussian_boxes(std::vector<float>& sizes, float sigma, size_t n) {
  if (n == 0) return;
  const float nf = static_cast<float>(n);
  const float w = std::sqrt(12.0f * sigma * sigma / nf + 1.0f);
  float wl = std::floor(w);
  if (static_cast<long long>(wl) % 2 == 0) wl -= 1.0f;
  const float wu = wl + 2.0f;
  const float m =
      std::round((12.0f * sigma * sigma - nf * wl * wl - 4.0f * nf * wl - 3.0f * nf) / (-4.0f * wl - 4.0f));
  for (size_t i = 0; i < n; ++i) sizes.push_back(static_cast<float>(i) < m ? wl : wu);
}

namespace {

// The taps of this radius (about 0.75 radius either side) already reach across a frame of 65536 texels,
// so a wider radius would only add taps that read the clamped edge; the bound keeps the tap count an
// int and the list under half a megabyte.
constexpr float kMaxResamplerRadius = 65536.0f;

// The resampling curve at t = |x| / radius: the arms of the quadratic B-spline, 0.5 (t - 1.5)^2 out to
// 1.5, around a centre parabola that peaks at 8/9 and meets the arms at t = 0.5 (both 0.5 there). An
// even function, so the softening it serves leaves the picture where it was.
float resampler_curve(float t) {
  constexpr float peak = 0.8888889f;
  if (t <= 0.5f) return peak - (peak - 0.5f) * (2.0f * t) * (2.0f * t);
  if (t <= 1.5f) return 0.5f * (t - 1.5f) * (t - 1.5f);
  return 0.0f;
}

}  // namespace

void magic_resampler(float radius, std::vector<float>& weights) {
  const float r = std::min(sanitize_radius(radius), kMaxResamplerRadius);
  int n = static_cast<int>(std::ceil(std::ceil(1.5f * r) * 0.5f));
  if (n % 2 == 0) n += 1;
  // The weights are the curve's own values, not scaled by r^2, so their sum is at least the peak and
  // never 0 however small the radius; a radius of 0 is the narrowing limit, the unit tap.
  float sum = 0.0f;
  for (int x = -n; x <= n; ++x) {
    const float w = x == 0 ? resampler_curve(0.0f) : resampler_curve(static_cast<float>(std::abs(x)) / r);
    weights.push_back(w);
    sum += w;
  }
  for (float& w : weights) w /= sum;
}

float sanitize_radius(float radius) { return std::isfinite(radius) && radius > 0.0f ? radius : 0.0f; }

}  // namespace velumbra::math
