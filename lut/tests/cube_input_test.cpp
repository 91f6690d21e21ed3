// .cube LUTs on the device: where the points land, a known transform through them, and what a
// failed load keeps.

#include "lut/cube_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "lut/lut_transform.h"
#include "lut/tests/lut_test_support.h"

namespace velumbra {
namespace {

using testing::kernel_library;
using testing::queue;
using testing::read;
using testing::Rgb;

TEST(CubeInput, LinesLandAtTheirGridPointsRedFastest) {
  std::istringstream text(
      "LUT_3D_SIZE 2\n"
      "0.0 0.1 0.2\n1.0 1.1 1.2\n2.0 2.1 2.2\n3.0 3.1 3.2\n4.0 4.1 4.2\n5.0 5.1 5.2\n6.0 6.1 6.2\n7.0 7.1 7.2\n");
  CLutCubeInput cube(queue());
  text >> cube;
  EXPECT_EQ(cube.get_lut_size(), 2u);
  EXPECT_EQ(cube.get_lut_type(), CLut::Type::lut_3d);
  ASSERT_TRUE(cube.get_texture());
  EXPECT_EQ(cube.get_texture()->get_desc(), TextureDesc::rgba32float(2, 2, 2));
  // Line k is grid point (k mod 2, (k / 2) mod 2, k / 4), at texel index k.
  std::vector<float> expected;
  for (int k = 0; k < 8; ++k) expected.insert(expected.end(), {k + 0.0f, k + 0.1f, k + 0.2f, 1.0f});
  EXPECT_TRUE(testing::texels_near(read(cube.get_texture()), expected, 0.0f));
}

// The way grading and colour applications write files: a comment header, a quoted title of
// several words, the uniform input range, CRLF, keywords in lower case, comments among the data.
std::string application_file(size_t n) {
  std::string text = "# Created by a grading application\r\n# Second comment line\r\n\r\n";
  text += "TITLE \"Film look v2 (" + std::to_string(n) + ")\"\r\n";
  text += "lut_3d_size " + std::to_string(n) + "\r\n";
  text += "LUT_3D_INPUT_RANGE 0.0000000000 1.0000000000\r\n";
  text += "DOMAIN_MIN 0 0 0\r\nDomain_Max 1.0 1.0 1.0\r\n\r\n";
  char line[96];
  for (size_t k = 0; k < n * n * n; ++k) {
    if (k == n) text += "# a comment among the data\r\n\r\n";
    std::snprintf(line, sizeof line, "%.10f\t%.10f %.10f  \r\n", double(k % n) / (n - 1), double(k / n % n) / (n - 1),
                  double(k / (n * n)) / (n - 1) * 0.5);
    text += line;
  }
  return text;
}

TEST(CubeInput, LoadsFilesAsApplicationsWriteThem) {
  for (size_t n : {17u, 33u, 65u}) {
    std::istringstream text(application_file(n));
    CLutCubeInput cube(queue());
    text >> cube;
    EXPECT_EQ(cube.get_lut_size(), n);
    ASSERT_TRUE(cube.get_texture()) << n;
    EXPECT_EQ(cube.get_texture()->get_desc(), TextureDesc::rgba32float(n, n, n));
    const std::vector<float> texels = read(cube.get_texture());
    const size_t k = 5 + n * (3 + n * 7);  // grid point (5, 3, 7)
    EXPECT_FLOAT_EQ(texels[k * 4 + 0], 5.0f / (n - 1)) << n;
    EXPECT_FLOAT_EQ(texels[k * 4 + 1], 3.0f / (n - 1)) << n;
    EXPECT_FLOAT_EQ(texels[k * 4 + 2], 3.5f / (n - 1)) << n;
    EXPECT_EQ(texels[k * 4 + 3], 1.0f) << n;
  }
}

// A smooth transform with curvature in every channel, written as a 33-point .cube file.
Rgb transform(const Rgb& c) { return {c[0] * c[0], 0.5f * c[1] + 0.25f, c[2] * c[2] * c[2]}; }

std::string cube_of(size_t n) {
  std::string text = "TITLE \"known transform\"\nLUT_3D_SIZE " + std::to_string(n) + "\n";
  const std::vector<float> points = testing::grid(n, transform);
  char line[80];
  for (size_t i = 0; i < points.size(); i += 4) {
    std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", points[i], points[i + 1], points[i + 2]);
    text += line;
  }
  return text;
}

TEST(CubeInput, AKnownTransformComesBackAtAndBetweenGridPoints) {
  std::istringstream text(cube_of(33));
  CLutCubeInput cube(queue());
  text >> cube;
  EXPECT_TRUE(testing::texels_near(read(cube.get_texture()), testing::grid(33, transform), 0.0f)) << "grid points";
  // Every other point of a 65 grid lies halfway between two of the 33 grid. Trilinear errs there
  // by at most h^2 / 8 * |f''| per channel, h = 1/32: blue's f'' is up to 6.
  const CLutTransform fine(queue(), cube, CLut::Type::lut_3d, 65, _VLBR_StreamSpace_(), VLBR_TransformDirectionForward,
                           true, kernel_library());
  const float bound = 6.0f / (32.0f * 32.0f * 8.0f);
  EXPECT_TRUE(testing::texels_near(read(fine.get_texture()), testing::grid(65, transform), bound)) << "between";
}

TEST(CubeInput, AFailedLoadKeepsThePreviousLut) {
  CLutCubeInput cube(queue());
  ASSERT_FALSE(cube.load_from_data(testing::grid(2, testing::identity), 2));
  const std::shared_ptr<TextureHolder> texture = cube.get_texture();
  struct Case {
    const char* name;
    std::function<Error()> load;
    int code;
  };
  std::vector<float> data = testing::grid(3, testing::identity);
  const Case cases[] = {
      {"size 1", [&] { return cube.load_from_data(data, 1); }, 300},
      {"size 257", [&] { return cube.load_from_data(data.data(), 257); }, 300},
      {"too few floats for size 4", [&] { return cube.load_from_data(data, 4); }, 503},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.load().value(), c.code) << c.name;
    EXPECT_EQ(cube.get_texture(), texture) << c.name;
    EXPECT_EQ(cube.get_lut_size(), 2u) << c.name;
  }
  std::istringstream malformed("LUT_3D_SIZE 3\n0 0 0\n");
  try {
    malformed >> cube;
    ADD_FAILURE() << "a file of one point was loaded";
  } catch (const Error& error) {
    EXPECT_EQ(error.value(), 504);
  }
  EXPECT_EQ(cube.get_texture(), texture);
  EXPECT_EQ(cube.get_lut_size(), 2u);
}

}  // namespace
}  // namespace velumbra
