// The OpenCL C sampling helpers and the argument layouts, run on the device through test kernels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <random>

#include "gpu/kernel.h"
#include "gpu/memory.h"
#include "gpu/testing/gpu_test.h"

#ifndef VELUMBRA_TEST_KERNELS
#error "VELUMBRA_TEST_KERNELS must name the test kernel library"
#endif

namespace velumbra {
namespace {

using testing::make_texture;
using testing::queue;

using Point = std::array<float, 4>;
enum Mode { nearest = 0, bilinear = 1, bicubic = 2, box = 3, trilinear = 4, lut3d = 5, lut_square = 6 };

// The RGBA results of sampling `source` at each point.
std::vector<Point> sample(const std::shared_ptr<TextureHolder>& source, Mode mode, const std::vector<Point>& points) {
  auto destination = make_texture(points.size());
  auto buffer = MemoryHolder::Make(queue(), points.data(), points.size() * sizeof(Point));
  Kernel kernel(queue(), "kernel_test_sample", source, destination, true, VELUMBRA_TEST_KERNELS);
  kernel.setup_callback = [&](CommandEncoder& encoder) {
    encoder.set(buffer, 2);
    encoder.set(static_cast<int>(mode), 3);
    return CommandEncoder::Size{};
  };
  kernel.process();
  std::vector<float> floats = testing::read(destination);
  std::vector<Point> result(points.size());
  std::memcpy(result.data(), floats.data(), floats.size() * sizeof(float));
  return result;
}

// A 4x4 image: red is linear (x + 10 y), green is not (x * x * y), blue and alpha constant.
std::shared_ptr<TextureHolder> image() {
  std::vector<float> texels;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) texels.insert(texels.end(), {x + 10.0f * y, float(x * x * y), 0.5f, 1.0f});
  }
  return make_texture(4, 4, 1, texels);
}

// The normalised centre of texel coordinate t of an extent of n.
float at(float t, int n) { return (t + 0.5f) / n; }

TEST(Sampling, NearestPicksTheTexelUnderTheCoordinate) {
  auto result = sample(image(), nearest, {{at(2, 4), at(1, 4), 0.5f, 0}, {at(1.49f, 4), at(3, 4), 0.5f, 0},
                                          {-1.0f, 2.0f, 0.5f, 0}});
  EXPECT_EQ(result[0][0], 12.0f);
  EXPECT_EQ(result[1][0], 31.0f);
  EXPECT_EQ(result[2][0], 30.0f) << "clamped to column 0, row 3";
}

TEST(Sampling, BilinearIsExactOnLinearDataAndClampsAtEdges) {
  auto result = sample(image(), bilinear, {{at(1.25f, 4), at(2.5f, 4), 0, 0}, {at(2, 4), at(1, 4), 0, 0},
                                           {-0.5f, at(1, 4), 0, 0}});
  EXPECT_NEAR(result[0][0], 1.25f + 25.0f, 1e-4f) << "texel coordinate (1.25, 2.5)";
  EXPECT_NEAR(result[1][1], 4.0f, 1e-5f) << "a texel centre gives the texel";
  EXPECT_NEAR(result[2][0], 10.0f, 1e-5f) << "left of the image: column 0";
  EXPECT_EQ(result[0][3], 1.0f);
}

TEST(Sampling, BicubicInterpolatesTexelsAndReproducesLinearData) {
  auto result = sample(image(), bicubic, {{at(2, 4), at(3, 4), 0, 0}, {at(1.3f, 4), at(1.6f, 4), 0, 0}});
  EXPECT_NEAR(result[0][1], 12.0f, 1e-4f) << "Catmull-Rom passes through the texels";
  EXPECT_NEAR(result[1][0], 1.3f + 16.0f, 1e-4f);
  EXPECT_NEAR(result[1][2], 0.5f, 1e-5f) << "weights sum to 1";
}

TEST(Sampling, BoxAveragesTheTexelsOfTheFootprint) {
  auto result = sample(image(), box, {{0, 0, 0.5f, 0.5f}, {0.5f, 0.5f, 1, 1}, {0.3f, 0.3f, 0.31f, 0.31f}});
  EXPECT_NEAR(result[0][0], (0 + 1 + 10 + 11) / 4.0f, 1e-5f);
  EXPECT_NEAR(result[0][1], (0 + 0 + 0 + 1) / 4.0f, 1e-5f);
  EXPECT_NEAR(result[1][1], (8 + 18 + 12 + 27) / 4.0f, 1e-5f);
  EXPECT_NEAR(result[2][0], 11.0f, 1e-5f) << "a footprint holding no centre takes the nearest texel";
}

TEST(Sampling, TrilinearOverAnIdentityLutGivesTheColourBack) {
  const int n = 3;
  std::vector<float> lut;
  for (int b = 0; b < n; ++b) {
    for (int g = 0; g < n; ++g) {
      for (int r = 0; r < n; ++r) lut.insert(lut.end(), {r / 2.0f, g / 2.0f, b / 2.0f, 1.0f});
    }
  }
  auto texture = make_texture(n, n, n, lut);
  auto lookup = [](float c) { return (c * (n - 1) + 0.5f) / n; };
  auto result = sample(texture, trilinear, {{lookup(0.3f), lookup(0.7f), lookup(0.55f), 0}, {2, -1, 0.5f, 0}});
  EXPECT_NEAR(result[0][0], 0.3f, 1e-5f);
  EXPECT_NEAR(result[0][1], 0.7f, 1e-5f);
  EXPECT_NEAR(result[0][2], 0.55f, 1e-5f);
  EXPECT_NEAR(result[1][0], 1.0f, 1e-5f) << "clamped";
  EXPECT_NEAR(result[1][1], 0.0f, 1e-5f) << "clamped";
}

// LUT textures whose grid point (r, g, b) of n per axis holds point(r, g, b): a 3D grid at
// index r + n (g + n b), or a square image of level L (n = L^2) with blue picking the tile, row
// by row, red along x and green along y inside it.
using GridPoint = std::function<Point(int r, int g, int b)>;

std::shared_ptr<TextureHolder> grid_lut(int n, const GridPoint& point) {
  std::vector<float> texels;
  for (int b = 0; b < n; ++b) {
    for (int g = 0; g < n; ++g) {
      for (int r = 0; r < n; ++r) {
        const Point p = point(r, g, b);
        texels.insert(texels.end(), p.begin(), p.end());
      }
    }
  }
  return make_texture(n, n, n, texels);
}

std::shared_ptr<TextureHolder> square_lut(int level, const GridPoint& point) {
  const int n = level * level, side = n * level;
  std::vector<float> texels(size_t(side) * side * 4);
  for (int b = 0; b < n; ++b) {
    for (int g = 0; g < n; ++g) {
      for (int r = 0; r < n; ++r) {
        const Point p = point(r, g, b);
        const int x = (b % level) * n + r, y = (b / level) * n + g;
        std::copy(p.begin(), p.end(), texels.begin() + (size_t(y) * side + x) * 4);
      }
    }
  }
  return make_texture(side, side, 1, texels);
}

GridPoint identity_of(int n) {
  return [n](int r, int g, int b) { return Point{r / float(n - 1), g / float(n - 1), b / float(n - 1), 1.0f}; };
}

TEST(LutSampling, IdentityLutsGiveTheClampedColourBack) {
  // k/97 falls between grid points of every size below; then values past both ends, NaN.
  std::vector<float> values;
  for (int k = 0; k <= 97; ++k) values.push_back(k / 97.0f);
  for (float v : {-1.0f, -1e-3f, 1.0f + 1e-3f, 2.0f, 1e6f, FLT_MAX, -FLT_MAX, NAN}) values.push_back(v);
  // Every channel sees every value, and never the same one as another channel.
  std::vector<Point> colours;
  for (size_t i = 0; i < values.size(); ++i)
    colours.push_back({values[i], values[(i + 1) % values.size()], values[(i + 2) % values.size()], 0.0f});
  auto expected = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); };

  struct Case {
    std::string name;
    std::shared_ptr<TextureHolder> lut;
    Mode mode;
  };
  std::vector<Case> cases;
  for (int n : {2, 5, 17, 33, 65}) cases.push_back({"3D grid of " + std::to_string(n), grid_lut(n, identity_of(n)), lut3d});
  for (int level : {2, 3, 5, 8})
    cases.push_back({"square of level " + std::to_string(level), square_lut(level, identity_of(level * level)), lut_square});
  for (const Case& c : cases) {
    const std::vector<Point> result = sample(c.lut, c.mode, colours);
    for (size_t i = 0; i < colours.size(); ++i) {
      for (int channel = 0; channel < 3; ++channel) {
        ASSERT_NEAR(result[i][channel], expected(colours[i][channel]), 1e-6f)
            << c.name << ", input " << colours[i][channel] << " in channel " << channel;
      }
      ASSERT_EQ(result[i][3], 1.0f) << c.name << ": the LUT's alpha";
    }
  }
}

TEST(LutSampling, GridPointsOfARandomLutComeBackExactly) {
  std::mt19937 engine(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // 36 points: i / 35 in float, scaled back by 35, misses i for some i.
  for (int level : {3, 6}) {
    const int n = level * level;
    std::vector<Point> table(size_t(n) * n * n);
    for (Point& p : table) p = {unit(engine), unit(engine), unit(engine), unit(engine)};
    const GridPoint point = [&](int r, int g, int b) { return table[r + size_t(n) * (g + size_t(n) * b)]; };
    std::vector<Point> colours;
    for (int b = 0; b < n; ++b) {
      for (int g = 0; g < n; ++g) {
        for (int r = 0; r < n; ++r) colours.push_back({r / float(n - 1), g / float(n - 1), b / float(n - 1), 0.0f});
      }
    }
    const std::pair<Mode, std::shared_ptr<TextureHolder>> luts[] = {{lut3d, grid_lut(n, point)},
                                                                   {lut_square, square_lut(level, point)}};
    for (const auto& [mode, lut] : luts) {
      const std::vector<Point> result = sample(lut, mode, colours);
      for (size_t i = 0; i < table.size(); ++i)
        ASSERT_EQ(result[i], table[i]) << (mode == lut3d ? "3D grid" : "square") << " of " << n << ", point " << i;
    }
  }
}

// Trilinear between the grid points of a random LUT, against a reference on the host. A texture
// of another shape than n x n x n is read on a grid of its width's n points per axis, each axis
// clamped into its own extent, so its lookups stay inside it.
TEST(LutSampling, BetweenGridPointsIsTheTrilinearBlendOfTheEightAround) {
  std::mt19937 engine(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f), beyond(-0.25f, 1.25f);
  struct Shape {
    int width, height, depth;
  };
  for (const Shape shape : {Shape{2, 2, 2}, Shape{5, 5, 5}, Shape{17, 17, 17}, Shape{33, 33, 33}, Shape{3, 2, 1},
                            Shape{4, 1, 3}, Shape{1, 1, 1}, Shape{2, 5, 3}}) {
    const auto [w, h, d] = shape;
    std::vector<Point> table(size_t(w) * h * d);
    for (Point& p : table) p = {unit(engine), unit(engine), unit(engine), unit(engine)};
    std::vector<float> texels;
    for (const Point& p : table) texels.insert(texels.end(), p.begin(), p.end());
    std::vector<Point> colours(200);
    for (Point& c : colours) c = {beyond(engine), beyond(engine), beyond(engine), 0.0f};

    // Per axis: the cell on the grid of the width's points, its lower and upper point inside the extent.
    auto axis = [&](float v, int extent, int& low, int& high) {
      const float position = std::clamp(v, 0.0f, 1.0f) * float(w - 1), cell = std::floor(position);
      low = std::min(int(cell), extent - 1);
      high = std::min(low + 1, extent - 1);
      return position - cell;
    };
    const std::vector<Point> result = sample(make_texture(w, h, d, texels), lut3d, colours);
    for (size_t i = 0; i < colours.size(); ++i) {
      int r0, r1, g0, g1, b0, b1;
      const float wr = axis(colours[i][0], w, r0, r1), wg = axis(colours[i][1], h, g0, g1),
                  wb = axis(colours[i][2], d, b0, b1);
      auto at = [&](int r, int g, int b, int channel) { return table[r + size_t(w) * (g + size_t(h) * b)][channel]; };
      for (int channel = 0; channel < 4; ++channel) {
        auto along_red = [&](int g, int b) { return std::lerp(at(r0, g, b, channel), at(r1, g, b, channel), wr); };
        const float expected = std::lerp(std::lerp(along_red(g0, b0), along_red(g1, b0), wg),
                                         std::lerp(along_red(g0, b1), along_red(g1, b1), wg), wb);
        ASSERT_NEAR(result[i][channel], expected, 1e-5f)
            << w << "x" << h << "x" << d << ", colour " << i << ", channel " << channel;
      }
    }
  }
}

TEST(ArgumentLayout, DeviceReadsWhatTheEncoderWrites) {
  auto out = MemoryHolder::Make(queue(), 22 * sizeof(float));
  arma::Mat<float>::fixed<3, 3> m;
  m = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  Function function(queue(), "kernel_test_abi", true, VELUMBRA_TEST_KERNELS);
  function.execute([&](CommandEncoder& encoder) {
    encoder.set(out, 0);
    encoder.set(math::float3{0.5f, 1.5f, 2.5f}, 1);
    encoder.set(m, 2);
    encoder.set(math::bool2{1, 0}, 3);
    encoder.set(math::bool3{0, 1, 1}, 4);
    encoder.set(math::int3{-7, 8, 9}, 5);
    encoder.set(true, 6);
    encoder.set(42.0f, 7);
    return CommandEncoder::Size{1, 1, 1};
  });
  std::vector<uint8_t> bytes;
  ASSERT_FALSE(out->get_contents(bytes));
  std::vector<float> values(22);
  std::memcpy(values.data(), bytes.data(), bytes.size());
  const std::vector<float> expected = {0.5f, 1.5f, 2.5f, 1, 4, 7, 2, 5, 8, 3, 6, 9, 1, 0, 0, 1, 1, -7, 8, 9, 1, 42};
  EXPECT_EQ(values, expected);
}

TEST(ArgumentLayout, WrongKindOrSizeNamesTheKernelAndIndex) {
  Function function(queue(), "kernel_test_abi", true, VELUMBRA_TEST_KERNELS);
  struct Case {
    const char* name;
    std::function<void(CommandEncoder&)> set;
    const char* message;
  };
  const Case cases[] = {
      {"a float4 where the kernel takes 12 bytes", [](CommandEncoder& e) { e.set(math::float4{1, 2, 3, 4}, 1); },
       "Kernel kernel_test_abi: argument 1 (bytes, 16 bytes)"},
      // As large as a buffer handle: the device would take the two floats for an address.
      {"a value where the kernel takes a buffer", [](CommandEncoder& e) { e.set(math::float2{1, 2}, 0); },
       "Kernel kernel_test_abi: argument 0 (bytes, 8 bytes)"},
  };
  for (const Case& c : cases) {
    try {
      function.execute([&](CommandEncoder& encoder) {
        c.set(encoder);
        return CommandEncoder::Size{1, 1, 1};
      });
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace velumbra
