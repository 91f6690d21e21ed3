#pragma once
// Helpers of the context tests: reading parameter values and whole-frame statistics.

#include <cmath>
#include <string>
#include <vector>

#include "ofx/plugin/tests/plugin_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {

// A suite over one test bundle, loaded once for the suite's process.
template <const char* const* Bundle>
class BundleHostTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() { start(*Bundle); }

  const host::Effect& described() {
    auto effect = plugin_->describe_in_context(kOfxImageEffectContextFilter);
    EXPECT_TRUE(effect) << effect.error().message();
    return **effect;
  }
};

// CPU images always; OpenCL buffers where the host renders with OpenCL.
inline std::vector<RenderMode> render_modes() {
  if (host_renders_opencl()) return {RenderMode::cpu, RenderMode::opencl};
  return {RenderMode::cpu};
}

inline double value_of(const host::Instance& instance, const std::string& name, size_t component = 0) {
  auto value = instance.param_value(name);
  EXPECT_TRUE(value) << name;
  return value ? value->numbers[component] : NAN;
}

// The default each parameter was declared with.
inline void expect_defaults(const host::Effect& effect, std::initializer_list<std::pair<const char*, double>> defaults) {
  for (const auto& [name, expected] : defaults) {
    const host::Param* param = effect.params().find(name);
    ASSERT_TRUE(param) << name;
    EXPECT_EQ(param->default_value().numbers[0], expected) << name;
  }
}

// Mean and variance of one channel.
struct Stats {
  double mean = 0;
  double variance = 0;
};

inline Stats channel_stats(const host::Frame& frame, int channel) {
  Stats s;
  const size_t n = frame.pixels.size() / 4;
  for (size_t i = 0; i < n; ++i) s.mean += frame.pixels[i * 4 + channel];
  s.mean /= double(n);
  for (size_t i = 0; i < n; ++i) s.variance += std::pow(frame.pixels[i * 4 + channel] - s.mean, 2);
  s.variance /= double(n);
  return s;
}

// Mean of red, green and blue over a rectangle [x0, x1) × [y0, y1) (rows from the bottom).
inline double mean_rgb(const host::Frame& frame, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) sum += frame.at(x, y)[0] + frame.at(x, y)[1] + frame.at(x, y)[2];
  return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

inline double max_difference(const host::Frame& a, const host::Frame& b) {
  double worst = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) worst = std::max(worst, double(std::abs(a.pixels[i] - b.pixels[i])));
  return worst;
}

// A grey ramp from left (0) to right (1).
inline host::Frame ramp(int width, int height) {
  host::Frame frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float* p = frame.at(x, y);
      p[0] = p[1] = p[2] = float(x) / float(width - 1);
      p[3] = 1;
    }
  return frame;
}

// Squares of `cell` pixels, alternating 0.2 and 0.8.
inline host::Frame checkerboard(int width, int height, int cell) {
  host::Frame frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float* p = frame.at(x, y);
      p[0] = p[1] = p[2] = ((x / cell + y / cell) % 2) ? 0.8f : 0.2f;
      p[3] = 1;
    }
  return frame;
}

}  // namespace velumbra::ofx::testing
