// The .cube reader on the host: what it refuses and how, and the files it takes.

#include "lut/cube_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "core/error.h"

namespace velumbra {
namespace {

// A size line and `points` data lines of mid grey.
std::string cube(size_t size, size_t points) {
  // The two counts are independent so that a file can contradict its own header: cube(2, 7) stops
  // one point short of 2^3 = 8, and cube(2, 9) goes one past it.
  std::string text = "LUT_3D_SIZE " + std::to_string(size) + "\n";
  for (size_t i = 0; i < points; ++i) text += "0.5 0.5 0.5\n";
  return text;
}

// The Error the reader throws, or none.
std::optional<Error> error_of(const std::string& text, CubeParser& parser) {
  // The parser belongs to the caller, so what a successful read left in it can be inspected
  // afterwards. Only an Error is turned into a result; another exception type escapes and fails
  // the test.
  std::istringstream stream(text);
  try {
    stream >> parser;
    return std::nullopt;
  } catch (const Error& error) {
    return error;
  }
}

// Code 300 marks a format the reader does not support and 504 a malformed file. The whole message
// is compared, so the reported line number is part of what is tested.
TEST(CubeParser, RefusesMalformedAndUnsupportedFiles) {
  struct Case {
    const char* name;
    std::string text;
    int code;
    std::string message;
  };
  const std::string size2 = "LUT_3D_SIZE 2\n";
  const std::string size_error = "Velumbra error: 3D lut size is not correct at line: 0";
  // LUT_3D_INPUT_RANGE shares the two domain messages: a bad low, or a missing number, gives the
  // min error, and a bad high gives the max error.
  const std::string min_error = "Velumbra error: 3D lut domain min is not correct at line: 0";
  const std::string max_error = "Velumbra error: 3D lut domain max is not correct at line: 0";
  const std::string data_error = "Velumbra error: 3D lut data is not correct at line: 1";
  const Case cases[] = {
      {"1D file", "LUT_1D_SIZE 17\n", 300, "1D Cube format is not supported"},
      {"2D file", "LUT_2D_SIZE 17\n", 300, "2D Cube format is not supported"},
      {"1D size after a 3D size", size2 + "LUT_1D_SIZE 2\n", 300, "1D Cube format is not supported"},
      {"2D size after a 3D size", size2 + "lut_2d_size 2\n", 300, "2D Cube format is not supported"},
      {"size without its number", "LUT_3D_SIZE\n", 504, size_error},
      {"size with two numbers", "LUT_3D_SIZE 2 2\n", 504, size_error},
      {"size 0", "LUT_3D_SIZE 0\n", 504, size_error},
      {"size 1", "LUT_3D_SIZE 1\n", 504, size_error},
      {"size -1", "LUT_3D_SIZE -1\n", 504, size_error},
      {"size 257", "LUT_3D_SIZE 257\n", 504, size_error},
      {"size 2^32 + 33 (33 when wrapped)", "LUT_3D_SIZE 4294967329\n", 504, size_error},
      {"size 33.5", "LUT_3D_SIZE 33.5\n", 504, size_error},
      {"size x", "LUT_3D_SIZE x\n", 504, size_error},
      {"a second size, at its own line", "# header\n\nTITLE \"t\"\nLUT_3D_SIZE 2\nLUT_3D_SIZE 2\n", 504,
       "Velumbra error: 3D lut size is not correct at line: 2"},
      {"domain min of two numbers", "DOMAIN_MIN 0 0\n", 504, min_error},
      {"domain min of four numbers", "DOMAIN_MIN 0 0 0 0\n", 504, min_error},
      {"domain min not a number", "DOMAIN_MIN 0 0 x\n", 504, min_error},
      {"domain min NaN", "DOMAIN_MIN 0 nan 0\n", 504, min_error},
      {"domain min other than 0", "DOMAIN_MIN 0 0 0.1\n", 504, min_error},
      {"domain max of two numbers", "DOMAIN_MAX 1 1\n", 504, max_error},
      {"domain max other than 1", "DOMAIN_MAX 1 2 1\n", 504, max_error},
      {"domain max NaN", "DOMAIN_MAX NaN 1 1\n", 504, max_error},
      {"input range with a low other than 0", "LUT_3D_INPUT_RANGE -0.5 1\n", 504, min_error},
      {"input range with a high other than 1", "LUT_3D_INPUT_RANGE 0 1023\n", 504, max_error},
      {"input range of one number", "LUT_3D_INPUT_RANGE 0\n", 504, min_error},
      {"video-range input", size2 + "LUT_IN_VIDEO_RANGE\n", 504, data_error},
      {"video-range output", size2 + "LUT_OUT_VIDEO_RANGE\n", 504, data_error},
      {"data line of two numbers", size2 + "0 0\n", 504, data_error},
      {"data line of four numbers", size2 + "0 0 0 0\n", 504, data_error},
      {"nan", size2 + "nan 0 0\n", 504, data_error},
      {"inf", size2 + "0 inf 0\n", 504, data_error},
      {"1e39, beyond float", size2 + "0 0 1e39\n", 504, data_error},
      {"0.5x", size2 + "0.5x 0 0\n", 504, data_error},
      {"another keyword", size2 + "LUT_1D_INPUT_RANGE 0 1\n", 504, data_error},
      {"fewer points than size^3", cube(2, 7), 504, "Velumbra error: 3D lut data has 7 points where its size 2 needs 8, at line: 8"},
      {"a point past size^3, failing there", cube(2, 9) + "garbage\n", 504,
       "Velumbra error: 3D lut data has 9 points where its size 2 needs 8, at line: 9"},
      {"no size line", "0 0 0\n1 1 1\n", 504, "Velumbra error: 3D lut has 0 size..."},
      {"an empty stream", "", 504, "Velumbra error: 3D lut has 0 size..."},
  };
  for (const Case& c : cases) {
    // A fresh parser for each case: a size left over from an earlier one would hide the 0 size
    // error of the files without a size line.
    CubeParser parser;
    const std::optional<Error> error = error_of(c.text, parser);
    // Must be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(error) << c.name << ": accepted";
    EXPECT_EQ(error->value(), c.code) << c.name;
    EXPECT_EQ(error->message(), c.message) << c.name;
  }
}

TEST(CubeParser, ReadsPointsInOrderWithAlphaOne) {
  CubeParser parser;
  // error_of returns an empty optional on success, so ASSERT_FALSE means the file was accepted.
  ASSERT_FALSE(error_of("LUT_3D_SIZE 2\n0.1 0.2 0.3\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n-0.25 2.5 1e-3\n",
                        parser));
  EXPECT_EQ(parser.lut_size, 2u);
  // Eight points of four floats, the fourth being the alpha the reader adds. The check stops the
  // test here because the iterator arithmetic below needs at least four elements.
  ASSERT_EQ(parser.data.size(), 32u);
  EXPECT_EQ(std::vector<float>(parser.data.begin(), parser.data.begin() + 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 1.0f}));
  EXPECT_EQ(std::vector<float>(parser.data.end() - 4, parser.data.end()), (std::vector<float>{-0.25f, 2.5f, 1e-3f, 1.0f}))
      << "values outside [0, 1] are data like any other";
}

}  // namespace
}  // namespace velumbra
