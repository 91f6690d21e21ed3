#include "kernels/weights.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

namespace velumbra::math {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

TEST(GaussianKernel, TapsAreCentredAndNormalised) {
  std::vector<float> w;
  make_gaussian_kernel(w, 3, 1.0f);
  const float e = std::exp(-0.5f), sum = 1.0f + 2.0f * e;
  EXPECT_THAT(w, Pointwise(FloatNear(1e-7f), std::vector<float>{e / sum, 1.0f / sum, e / sum}));

  make_gaussian_kernel(w, 0, 1.0f);
  EXPECT_TRUE(w.empty());

  // No width at all: the unit tap, where exp(-0.5 (0 / 0)^2) would make every tap NaN.
  make_gaussian_kernel(w, 3, 0.0f);
  EXPECT_THAT(w, ElementsAre(0.0f, 1.0f, 0.0f));

  // An even size centres on index size / 2: the largest tap is there.
  make_gaussian_kernel(w, 4, 1.0f);
  EXPECT_EQ(std::max_element(w.begin(), w.end()) - w.begin(), 2);
  EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 1.0f, 1e-6f);
}

TEST(GaussianKernel, OneSidedKernelCarriesItsRemainingMass) {
  std::pair<std::vector<float>, std::vector<float>> k;
  // A short kernel (need < limit): normalised over both sides, tail reshaped to reach zero
  // smoothly, and the remaining-mass table runs from 0.5 - first[0] / 2 down to 0.
  make_gaussian_kernel(k, 2.0f, 0.001f, 16);
  const auto& [first, second] = k;
  ASSERT_EQ(first.size(), 9u);  // ceil(sqrt(-2 ln 0.001) * 2) + 1
  const float both_sides = first[0] + 2.0f * std::accumulate(first.begin() + 1, first.end(), 0.0f);
  EXPECT_NEAR(both_sides, 1.0f, 1e-6f);
  EXPECT_NEAR(second.back(), 0.0f, 1e-6f);
  EXPECT_NEAR(second[0], 0.5f - first[0] / 2.0f, 1e-7f);
  for (size_t i = 1; i < first.size(); ++i) EXPECT_LT(first[i], first[i - 1]) << i;
  EXPECT_GT(first.back(), 0.0f);

  // A kernel cut at the limit is normalised as the whole Gaussian would be.
  make_gaussian_kernel(k, 20.0f, 0.001f, 16);
  ASSERT_EQ(k.first.size(), 16u);
  EXPECT_NEAR(k.first[0], 1.0f / (20.0f * 2.5066283f), 1e-7f);

  // Values whose reach is infinite, NaN or nothing keep the tap count bounded and the taps finite.
  struct Case {
    float sigma, accuracy;
    size_t taps;
  };
  for (const Case& c : {Case{2.0f, 0.0f, 16}, Case{2.0f, 1.0f, 1}, Case{2.0f, 2.0f, 1}, Case{0.0f, 0.001f, 1}}) {
    SCOPED_TRACE(::testing::Message() << "sigma " << c.sigma << " accuracy " << c.accuracy);
    make_gaussian_kernel(k, c.sigma, c.accuracy, 16);
    EXPECT_EQ(k.first.size(), c.taps);
    for (float v : k.first) EXPECT_TRUE(std::isfinite(v));
    for (float v : k.second) EXPECT_TRUE(std::isfinite(v));
  }
}

TEST(GaussianBoxes, WidthsAppendToTheList) {
  std::vector<float> sizes{7.0f};
  make_gaussian_boxes(sizes, 2.0f, 3);
  EXPECT_THAT(sizes, ElementsAre(7.0f, 3.0f, 3.0f, 5.0f));
  make_gaussian_boxes(sizes, 2.0f, 0);
  EXPECT_EQ(sizes.size(), 4u);
}

TEST(MagicResampler, RadiusOneGivesThreeTaps) {
  std::vector<float> w;
  magic_resampler(1.0f, w);
  const float sum = 0.125f + 0.8888889f + 0.125f;
  EXPECT_THAT(w, Pointwise(FloatNear(1e-6f), std::vector<float>{0.125f / sum, 0.8888889f / sum, 0.125f / sum}));

  // Radius 3: n = ceil(ceil(4.5) / 2) = 3, so 7 taps, normalised.
  w.clear();
  magic_resampler(3.0f, w);
  EXPECT_EQ(w.size(), 7u);
  EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 1.0f, 1e-6f);
}

// The weights from the centre tap outward, scaled so that the centre is 0.8888889 (the values before
// the division by their sum).
std::vector<float> centre_outward(const std::vector<float>& w) {
  const size_t centre = w.size() / 2;
  std::vector<float> half(w.begin() + static_cast<std::ptrdiff_t>(centre), w.end());
  const float scale = 0.8888889f / half.front();
  for (float& v : half) v *= scale;
  return half;
}

TEST(MagicResampler, SymmetricNormalisedAndPeakedAtTheCentre) {
  struct Case {
    float radius;
    size_t taps;
    std::vector<float> outward;  // before normalisation, when pinned
  };
  const Case cases[] = {
      {1.0f, 3, {0.8888889f, 0.125f}},
      // Tap 1 sits where the centre piece meets the arm (0.5 on both), tap 3 where the arm ends.
      {2.0f, 7, {0.8888889f, 0.5f, 0.125f, 0.0f}},
      {3.0f, 7, {}},
      {5.0f, 11, {}},
      {8.0f, 15, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "radius " << c.radius);
    std::vector<float> w;
    magic_resampler(c.radius, w);
    ASSERT_EQ(w.size(), c.taps);
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 1.0f, 1e-6f);
    for (size_t i = 0; i < w.size(); ++i) EXPECT_EQ(w[i], w[w.size() - 1 - i]) << "tap " << i;
    const std::vector<float> half = centre_outward(w);
    for (size_t i = 1; i < half.size(); ++i) EXPECT_LT(half[i], half[i - 1]) << "tap " << i << " from the centre";
    if (!c.outward.empty()) {
      EXPECT_THAT(half, Pointwise(FloatNear(1e-6f), c.outward));
    }
  }
}

TEST(MagicResampler, WeightsChangeLittleWhereThePiecesMeet) {
  // Radii just either side of 2 put tap 1 on the centre piece or on the arm (|x| / r = 0.5); radii
  // either side of 2/3 put it just inside or outside the arm's end (|x| / r = 1.5).
  for (const float radius : {2.0f, 2.0f / 3.0f}) {
    SCOPED_TRACE(::testing::Message() << "radius " << radius);
    std::vector<float> below, above;
    magic_resampler(radius * (1.0f - 1e-4f), below);
    magic_resampler(radius * (1.0f + 1e-4f), above);
    ASSERT_EQ(below.size(), above.size());
    EXPECT_THAT(below, Pointwise(FloatNear(1e-3f), above));
  }
}

TEST(MagicResampler, BadRadiiGiveTheUnitTapOrTheWidestKernel) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  for (float r : {0.0f, -2.0f, -inf, inf, std::numeric_limits<float>::quiet_NaN(),
                  std::numeric_limits<float>::denorm_min(), 0.1f}) {
    std::vector<float> w;
    magic_resampler(r, w);
    EXPECT_THAT(w, ElementsAre(0.0f, 1.0f, 0.0f)) << r;
  }
  std::vector<float> widest, beyond;
  magic_resampler(65536.0f, widest);
  magic_resampler(1e30f, beyond);
  EXPECT_EQ(widest.size(), 98307u);  // n = 49152, made odd
  EXPECT_EQ(beyond, widest);
  for (float v : beyond) ASSERT_TRUE(std::isfinite(v) && v >= 0.0f);
}

TEST(SanitizeRadius, BadRadiiMeanNoBlur) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  for (float r : {-1.0f, -inf, inf, std::numeric_limits<float>::quiet_NaN(), 0.0f}) EXPECT_EQ(sanitize_radius(r), 0.0f) << r;
  EXPECT_EQ(sanitize_radius(2.5f), 2.5f);
}

}  // namespace
}  // namespace velumbra::math
