#include "engine/blur/fast_blur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

#include "engine/blur/fast_blur_weights.h"
#include "gpu/testing/dispatch_recorder.h"
#include "gpu/testing/gpu_test.h"
#include "kernels/tests/image_reference.h"
#include "kernels/weights.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

std::vector<float> floats_of(const std::shared_ptr<MemoryHolder>& memory) {
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(memory->get_contents(bytes));
  std::vector<float> floats(bytes.size() / 4);
  std::memcpy(floats.data(), bytes.data(), bytes.size());
  return floats;
}

// Unfolds the pairs into the one-sided taps a bilinear read at each offset covers.
std::vector<float> unfold(const std::vector<float>& weights, const std::vector<float>& offsets) {
  std::vector<float> taps(2 * weights.size() + 1, 0.0f);
  for (size_t i = 0; i < weights.size(); ++i) {
    const auto near = static_cast<size_t>(std::floor(offsets[i]));
    const float f = offsets[i] - float(near);
    taps[near] += weights[i] * (1 - f);
    taps[near + 1] += weights[i] * f;
  }
  taps[0] *= 2.0f;  // both sides read the centre
  return taps;
}

TEST(FastBlurWeights, PairsUnfoldIntoTheGaussian) {
  for (float radius : {0.1f, 1.0f, 2.5f, 7.0710678f, 17.0f}) {
    SCOPED_TRACE(radius);
    std::vector<float> weights{99.0f}, offsets{99.0f};  // appended to, not replaced
    float sigma = 0;
    int count = 0;
    GenerateGaussShaderKernelWeightsAndOffsets(radius, weights, offsets, sigma, count, false, false);
    weights.erase(weights.begin());
    offsets.erase(offsets.begin());
    EXPECT_EQ(count, int(std::ceil(radius)));
    ASSERT_EQ(weights.size(), size_t(count));
    EXPECT_NEAR(sigma, 2 * radius / 3, 1e-6f);
    EXPECT_NEAR(2 * std::accumulate(weights.begin(), weights.end(), 0.0f), 1.0f, 1e-6f);
    EXPECT_LT(offsets[0], 1.0f);
    std::vector<float> kernel;
    const size_t size = 4 * count - 1;
    math::make_gaussian_kernel(kernel, size, sigma);
    const auto taps = unfold(weights, offsets);
    for (size_t d = 0; d <= size / 2; ++d) EXPECT_NEAR(taps[d], kernel[size / 2 + d], 1e-6f) << "distance " << d;
  }
  // Radius 0 is the identity, and a radius far below one texel nearly so.
  std::vector<float> weights, offsets;
  float sigma = 1;
  int count = 0;
  GenerateGaussShaderKernelWeightsAndOffsets(0.0f, weights, offsets, sigma, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(sigma, 0.0f);
  EXPECT_EQ(weights, std::vector<float>{0.5f});
  EXPECT_EQ(offsets, std::vector<float>{0.0f});
}

TEST(FastBlurHost, FactorsAndPairsPerRadius) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float radius;
    float factor;
    int count;
  };
  for (const Case& c : {Case{0, 1, 1}, Case{0.1f, 1, 1}, Case{10, 1, 8}, Case{24, 1, 17}, Case{30, 2, 11},
                        Case{60, 4, 11}, Case{100, 8, 9}, Case{-5, 1, 1}, Case{inf, 1, 1}, Case{NAN, 1, 1}}) {
    SCOPED_TRACE(c.radius);
    FastBlur blur(queue(), nullptr, nullptr, c.radius, true, kernel_library());
    EXPECT_EQ(blur.get_factor(), c.factor);
    EXPECT_EQ(blur.get_count(), c.count);
    EXPECT_EQ(floats_of(blur.get_weights()).size(), size_t(c.count));
    EXPECT_EQ(floats_of(blur.get_offsets()).size(), size_t(c.count));
  }
  const auto small = floats_of(FastBlur(queue(), nullptr, nullptr, 0.1f, true, kernel_library()).get_weights());
  EXPECT_NEAR(small[0], 0.5f, 1e-6f);

  // A radius change recomputes everything.
  FastBlur blur(queue(), nullptr, nullptr, 100.0f, true, kernel_library());
  blur.set_radius(10.0f);
  EXPECT_EQ(blur.get_factor(), 1.0f);
  EXPECT_EQ(blur.get_count(), 8);
}

// A stencil where at most two pairs per side serve, none past them; a preset's huge radius is no
// stencil and costs nothing to turn down (its kernel would not fit in memory).
TEST(FastBlurHost, StencilOnlyForAtMostTwoPairsPerSide) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float radius;
    bool beyond_one;  // taps 2 and 3 texels out
  };
  for (const Case c : {Case{0.0f, false}, Case{0.5f, false}, Case{1.41f, false}, Case{1.5f, true}, Case{2.8f, true},
                       Case{-5.0f, false}, Case{inf, false}, Case{NAN, false}}) {
    SCOPED_TRACE(c.radius);
    const auto taps = FastBlur::stencil(c.radius);
    ASSERT_TRUE(taps);
    EXPECT_NEAR((*taps)[0] + 2.0f * ((*taps)[1] + (*taps)[2] + (*taps)[3]), 1.0f, 1e-6f);
    EXPECT_EQ((*taps)[2] > 0.0f && (*taps)[3] > 0.0f, c.beyond_one);
    // The unfolded Gaussian: the same taps as the pairs' blur, which the kernel reads.
    if (c.radius > 0.0f && std::isfinite(c.radius)) {
      std::vector<float> kernel;
      math::make_gaussian_kernel(kernel, c.beyond_one ? 7 : 3, 2.0f * (c.radius / 1.4142135f) / 3.0f);
      const float sum = std::accumulate(kernel.begin(), kernel.end(), 0.0f);
      for (size_t k = 0; k < kernel.size() / 2 + 1; ++k) {
        EXPECT_NEAR((*taps)[k], kernel[kernel.size() / 2 + k] / sum, 1e-5f) << k;
      }
    }
  }
  for (float radius : {2.9f, 10.0f, 1e30f, std::numeric_limits<float>::max()}) {
    SCOPED_TRACE(radius);
    EXPECT_FALSE(FastBlur::stencil(radius));
  }
}

TEST(FastBlurHost, PassesAndTexturesPerFactor) {
  struct Case {
    float radius;
    size_t width, height;
    std::vector<std::string> names;
    CommandEncoder::Size working;
  };
  const std::string line = "kernel_convolve2_line";
  const Case cases[] = {
      {10, 64, 32, {line, line}, {64, 32, 1}},
      {30, 64, 32, {"kernel_bilinear", line, line, "kernel_bicubic"}, {32, 16, 1}},
      {60, 1920, 1080, {"kernel_bicubic", line, line, "kernel_bicubic"}, {480, 270, 1}},
      {100, 1920, 1080, {"kernel_bicubic", line, line, "kernel_bicubic"}, {240, 135, 1}},
      {0, 64, 32, {"kernel_velumbra_pass"}, {64, 32, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    const auto source = make_texture(c.width, c.height), destination = make_texture(c.width, c.height);
    FastBlur blur(queue(), source, destination, c.radius, true, kernel_library());
    DispatchRecorder recorder;
    blur.process();
    ASSERT_EQ(recorder.names(), c.names);
    const auto& d = recorder.dispatches();
    EXPECT_TRUE(d.front().binds(0, source));
    EXPECT_TRUE(d.back().binds(1, destination));
    if (c.names.size() < 2) continue;
    const size_t first = c.names.size() == 2 ? 0 : 1;
    const auto& h = d[first];
    const auto& v = d[first + 1];
    EXPECT_EQ(h.grid, c.working);
    EXPECT_EQ(v.grid, c.working);
    EXPECT_EQ(h.at(1).texture, v.at(0).texture) << "the vertical pass reads what the horizontal one wrote";
    EXPECT_TRUE(h.binds(2, blur.get_weights()) && h.binds(3, blur.get_offsets()));
    EXPECT_EQ(h.value<int>(4), blur.get_count());
    EXPECT_EQ(h.bytes(5), testing::bytes_of(math::float2{1, 0}));
    EXPECT_EQ(v.bytes(5), testing::bytes_of(math::float2{0, 1}));
  }

  // Without a source or a destination there is nothing to do.
  DispatchRecorder recorder;
  FastBlur(queue(), nullptr, make_texture(4, 4), 10.0f, true, kernel_library()).process();
  FastBlur(queue(), make_texture(4, 4), nullptr, 0.0f, true, kernel_library()).process();
  EXPECT_TRUE(recorder.dispatches().empty());
}

// ---- on the device ----

// The fast blur's kernel for `radius`, unfolded and applied at full resolution.
testing::Image reference(const testing::Image& image, float radius) {
  std::vector<float> kernel;
  const float f = radius / 1.4142135f;
  math::make_gaussian_kernel(kernel, size_t(4 * std::ceil(f) - 1), 2 * f / 3);
  return testing::convolve_separable(image, kernel);
}

TEST(FastBlur, FactorOneMatchesTheUnfoldedKernel) {
  const testing::Image image = testing::smooth_image(40, 30);
  const auto source = make_texture(40, 30, 1, image.texels), destination = make_texture(40, 30);
  FastBlur(queue(), source, destination, 10.0f, true, kernel_library()).process();
  const auto out = read(destination);
  EXPECT_LT(testing::max_difference(out, reference(image, 10.0f).texels, 3), 1e-5f);
  for (size_t i = 3; i < out.size(); i += 4) ASSERT_EQ(out[i], image.texels[i]) << "alpha passes through";

  // In place gives the same result.
  const auto texture = make_texture(40, 30, 1, image.texels);
  FastBlur(queue(), texture, texture, 10.0f, true, kernel_library()).process();
  EXPECT_EQ(read(texture), out);

  // Radius 0 is an exact copy.
  const auto copy = make_texture(40, 30);
  FastBlur(queue(), source, copy, 0.0f, true, kernel_library()).process();
  EXPECT_EQ(read(copy), image.texels);
}

TEST(FastBlur, EverySizeMatchesTheUnfoldedKernel) {
  // The passes work on runs of four texels, the vertical one on blocks of four runs: rows that end
  // inside a run, blocks cut by the bottom edge, runs that reach past an edge and runs wholly
  // inside must all give the same blur.
  struct Case {
    size_t width, height;
    float radius;
  };
  for (const Case& c : {Case{1, 1, 3}, Case{3, 5, 3}, Case{6, 2, 3}, Case{13, 30, 3}, Case{45, 41, 10},
                        Case{50, 9, 24}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " radius " + std::to_string(c.radius));
    const testing::Image image = testing::smooth_image(c.width, c.height);
    const auto source = make_texture(c.width, c.height, 1, image.texels);
    const auto destination = make_texture(c.width, c.height);
    FastBlur(queue(), source, destination, c.radius, true, kernel_library()).process();
    const auto out = read(destination);
    EXPECT_LT(testing::max_difference(out, reference(image, c.radius).texels, 3), 1e-5f);
    for (size_t i = 3; i < out.size(); i += 4) ASSERT_EQ(out[i], image.texels[i]) << "alpha passes through";
  }
}

TEST(FastBlur, FactorTwoStaysCloseToFullResolution) {
  // Radius 30 blurs at half size (sigma 7.07 there); the reference applies the same Gaussian at
  // full size (sigma 14.1). Halving, tap spacing and the Catmull-Rom enlargement stay within
  // 0.01 on a picture whose values span 0 to about 3.9 (a half-texel shift would not).
  const testing::Image image = testing::smooth_image(120, 90);
  const auto source = make_texture(120, 90, 1, image.texels), destination = make_texture(120, 90);
  FastBlur blur(queue(), source, destination, 30.0f, true, kernel_library());
  ASSERT_EQ(blur.get_factor(), 2.0f);
  blur.process();
  std::vector<float> kernel;
  math::make_gaussian_kernel(kernel, 85, 2.0f * 2.0f * (30.0f / 1.4142135f / 2.0f) / 3.0f);
  const auto expected = testing::convolve_separable(image, kernel);
  EXPECT_LT(testing::max_difference(read(destination), expected.texels, 3), 0.01f);
}

}  // namespace
}  // namespace velumbra
