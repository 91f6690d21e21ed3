// LUT conversions on the device: re-layouts are exact, resampling keeps grid points, and a
// square image's layout is read the way gpu.md draws it.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "lut/container/testing/lut_container_builder.h"
#include "lut/lut_transform.h"
#include "lut/square_input.h"
#include "lut/tests/lut_test_support.h"

namespace velumbra {
namespace {

using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;
using testing::Rgb;
using testing::TextureLut;
using Type = CLut::Type;

constexpr float kTolerance = 1e-6f;

CLutTransform convert(const CLut& source, Type type, size_t size) {
  return CLutTransform(queue(), source, type, size, _VLBR_StreamSpace_(), VLBR_TransformDirectionInverse, false,
                       kernel_library());
}

// A colour function with random values at the grid points of an n-point grid.
testing::ColourFunction random_points(size_t n, unsigned seed) {
  std::mt19937 engine(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto values = std::make_shared<std::vector<Rgb>>(n * n * n);
  for (Rgb& v : *values) v = {unit(engine), unit(engine), unit(engine)};
  return [values, n](const Rgb& c) {
    auto index = [n](float v) { return static_cast<size_t>(std::lround(v * float(n - 1))); };
    return (*values)[index(c[0]) + n * (index(c[1]) + n * index(c[2]))];
  };
}

Rgb swap(const Rgb& c) { return {c[2], c[0], c[1]}; }

TEST(LutConversion, SquareTo3DIsAnExactRelayoutAndBack) {
  // Level 6 (36 points): i / 35 in float, scaled back by 35, misses i for some points.
  for (size_t level : {2u, 4u, 6u, 8u}) {
    const size_t n = level * level, side = n * level;
    const testing::ColourFunction f = random_points(n, unsigned(level));
    const TextureLut square(make_texture(side, side, 1, testing::square_image(level, f)), Type::square, n);
    const CLutTransform grid = convert(square, Type::lut_3d, 0);
    EXPECT_TRUE(testing::texels_near(read(grid.get_texture()), testing::grid(n, f), 0.0f)) << "level " << level;
    const CLutTransform back = convert(grid, Type::square, 0);
    EXPECT_TRUE(testing::texels_near(read(back.get_texture()), read(square.get_texture()), kTolerance))
        << "level " << level;
  }
}

TEST(LutConversion, ResamplingKeepsTheGridItHolds) {
  // The 33 grid holds every point of the 17 grid, so a half-texel slip shows on the way back.
  const testing::ColourFunction f = random_points(17, 17);
  const TextureLut grid(make_texture(17, 17, 17, testing::grid(17, f)), Type::lut_3d, 17);
  const CLutTransform fine = convert(grid, Type::lut_3d, 33);
  const CLutTransform back = convert(fine, Type::lut_3d, 17);
  EXPECT_TRUE(testing::texels_near(read(back.get_texture()), read(grid.get_texture()), kTolerance));
  // Through the 1D kind, which has the 3D shape: the same grid.
  const CLutTransform one_d = convert(grid, Type::lut_1d, 0);
  EXPECT_TRUE(testing::texels_near(read(one_d.get_texture()), read(grid.get_texture()), kTolerance));
}

TEST(LutConversion, ReadsTheSquareLayoutAsDrawn) {
  // A channel swap drawn in the square layout: as a 3D LUT it swaps at every point of its own
  // grid and, being linear, at every point of a finer one too.
  const TextureLut square(make_texture(64, 64, 1, testing::square_image(4, swap)), Type::square, 16);
  for (size_t n : {16u, 33u}) {
    const CLutTransform grid = convert(square, Type::lut_3d, n);
    EXPECT_TRUE(testing::texels_near(read(grid.get_texture()), testing::grid(n, swap), kTolerance)) << n;
  }
}

TEST(LutConversion, EightBitPayloadsKeepTheirDecodedValues) {
  // An 8-bit identity payload decodes at 1/256 steps (255 to 0.996), not to an ideal identity:
  // its 3D LUT holds the decoded pixels.
  CLutSquareInput payload(queue());
  ASSERT_FALSE(payload.load_from_image(testing::square_lut_png(2)));
  const std::vector<float> pixels = read(payload.get_texture());
  const CLutTransform grid = convert(payload, Type::lut_3d, 0);
  const std::vector<float> expected = testing::grid(4, [&](const Rgb& c) -> Rgb {
    const size_t r = std::lround(c[0] * 3), g = std::lround(c[1] * 3), b = std::lround(c[2] * 3);
    const float* pixel = &pixels[(((b / 2) * 4 + g) * 8 + (b % 2) * 4 + r) * 4];
    return {pixel[0], pixel[1], pixel[2]};
  });
  // Alpha too is the decoded one.
  std::vector<float> with_alpha = expected;
  for (size_t i = 3; i < with_alpha.size(); i += 4) with_alpha[i] = 255.0f / 256.0f;
  EXPECT_TRUE(testing::texels_near(read(grid.get_texture()), with_alpha, 0.0f));
  EXPECT_EQ(expected[4 * 63], 255.0f / 256.0f) << "white is 255/256";
}

TEST(LutConversion, HaldTexelsBecomeTheGridInStorageOrder) {
  const std::vector<float> texels = testing::grid(4, random_points(4, 4));
  const TextureLut hald(make_texture(8, 8, 1, texels), Type::hald, 4);
  const CLutTransform grid = convert(hald, Type::lut_3d, 0);
  EXPECT_TRUE(testing::texels_near(read(grid.get_texture()), texels, 0.0f));
}

}  // namespace
}  // namespace velumbra
