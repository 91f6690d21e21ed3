// The square LUT image reader: which shapes load, with what size, and what a refusal keeps.

#include "lut/square_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include "lut/container/testing/lut_container_builder.h"
#include "lut/tests/lut_test_support.h"

namespace velumbra {
namespace {

using testing::queue;

// A side of L * L * L texels gives a LUT of L * L points per axis, so 27 gives 9 and 4096 gives
// 256. Level 1 fits the formula but is refused.
TEST(SquareInput, TakesSquareImagesOfSideLevelCubed) {
  struct Case {
    const char* name;
    size_t width, height, depth;
    size_t lut_size;  // 0: refused
  };
  const Case cases[] = {
      {"27 x 27: level 3", 27, 27, 1, 9},
      {"64 x 64: level 4", 64, 64, 1, 16},
      {"4096 x 4096: level 16, the largest", 4096, 4096, 1, 256},
      {"500 x 500, level 8 would be 512", 500, 500, 1, 0},
      {"512 x 256, not square", 512, 256, 1, 0},
      {"1 x 1, level 1", 1, 1, 1, 0},
      {"8 x 8 x 2, depth 2", 8, 8, 2, 0},
  };
  for (const Case& c : cases) {
    CLutSquareInput lut(queue());
    // The buffer holds exactly four floats per texel of the stated shape, so a refusal can only be
    // about the shape. The largest case needs 4096 * 4096 * 16 bytes, which is 256 MiB.
    std::vector<float> texels(c.width * c.height * c.depth * 4, 0.25f);
    const Error error = lut.load_from_data(texels, c.width, c.height, c.depth);
    // The type is checked before the cases split, because it is square even after a refused load.
    EXPECT_EQ(lut.get_lut_type(), CLut::Type::square) << c.name;
    if (c.lut_size != 0) {
      EXPECT_FALSE(error) << c.name << ": " << error.message();
      EXPECT_EQ(lut.get_lut_size(), c.lut_size) << c.name;
      ASSERT_TRUE(lut.get_texture()) << c.name;
      EXPECT_EQ(lut.get_texture()->get_width(), c.width) << c.name;
      continue;
    }
    // A refusal has code 300 and spells out all three sizes in its message, for example "500 x 500
    // x 1".
    EXPECT_EQ(error.value(), 300) << c.name;
    const std::string sizes = std::to_string(c.width) + " x " + std::to_string(c.height) + " x " + std::to_string(c.depth);
    EXPECT_NE(error.message().find(sizes), std::string::npos) << c.name << ": " << error.message();
    EXPECT_EQ(lut.get_lut_size(), 0u) << c.name;
    EXPECT_FALSE(lut.get_texture()) << c.name << ": nothing uploaded";
  }
}

// The sizes run 64, 4, 9, 4, so each load must change the value and a size left over from the load
// before would show.
TEST(SquareInput, EveryLoadFormSetsTheSize) {
  CLutSquareInput lut(queue());
  EXPECT_EQ(lut.get_lut_size(), 0u);
  lut.update_lut_size();
  EXPECT_EQ(lut.get_lut_size(), 0u) << "no texture, no size";

  const std::vector<uint8_t> png = testing::square_lut_png(8);
  ASSERT_FALSE(lut.load_from_image(png));
  EXPECT_EQ(lut.get_lut_size(), 64u) << "a 512 x 512 image";
  // Pointer and length come from two separate temporaries, both alive until the load returns. They
  // fit together because the same argument gives the same image.
  ASSERT_FALSE(lut.load_from_image(testing::square_lut_png(2).data(), testing::square_lut_png(2).size()));
  EXPECT_EQ(lut.get_lut_size(), 4u);
  std::vector<float> texels = testing::square_image(3, testing::identity);
  // This form takes no buffer length, so the stated 27 x 27 x 1 must match the floats behind the
  // pointer.
  ASSERT_FALSE(lut.load_from_data(texels.data(), 27, 27, 1));
  EXPECT_EQ(lut.get_lut_size(), 9u);
  ASSERT_FALSE(lut.load_from_data(testing::square_image(2, testing::identity), 8, 8));
  EXPECT_EQ(lut.get_lut_size(), 4u);
}

TEST(SquareInput, ARefusedLoadKeepsThePreviousLut) {
  CLutSquareInput lut(queue());
  ASSERT_FALSE(lut.load_from_data(testing::square_image(3, testing::identity), 27, 27, 1));
  const std::shared_ptr<TextureHolder> texture = lut.get_texture();
  // One million zeros cover the 500 x 500 loads, and far more than the 512 floats that 8 x 8 x 2
  // needs.
  std::vector<float> wide(500 * 500 * 4);
  struct Case {
    const char* name;
    std::function<Error()> load;
  };
  const Case cases[] = {
      {"a 500 x 500 float load", [&] { return lut.load_from_data(wide, 500, 500, 1); }},
      {"a 500 x 500 float load through a pointer", [&] { return lut.load_from_data(wide.data(), 500, 500, 1); }},
      {"an 8 x 8 x 2 float load", [&] { return lut.load_from_data(wide, 8, 8, 2); }},
      {"a PNG that is no square LUT", [&] {
         // OpenCV takes rows before columns, so this image is 6 wide and 4 high. It decodes
         // properly and is refused for its shape.
         cv::Mat image(4, 6, CV_8UC3, cv::Scalar(1, 2, 3));
         std::vector<uint8_t> png;
         cv::imencode(".png", image, png);
         return lut.load_from_image(png);
       }},
      {"bytes that are no image", [&] { return lut.load_from_image(std::vector<uint8_t>{1, 2, 3}); }},
  };
  // All cases run against the one LUT loaded above, so damage done by one refusal also shows in
  // the cases after it.
  for (const Case& c : cases) {
    EXPECT_TRUE(c.load()) << c.name;
    EXPECT_EQ(lut.get_texture(), texture) << c.name;
    EXPECT_EQ(lut.get_lut_size(), 9u) << c.name;
  }
}

}  // namespace
}  // namespace velumbra
