/*
 * Checks how pictures and raw floats become RGBA float textures, and what happens when they are
 * refused. Test pictures are built as OpenCV matrices, encoded in memory and passed to the loader,
 * so the decoder and the conversion are exercised together. Failures come back as an Error that
 * tests true and carries a code, except through the stream operator, which throws. The refusal
 * tests keep the texture of an earlier successful load and require the same one afterwards.
 */
#include "kernels/texture_input.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <sstream>

#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

using testing::queue;
using testing::read;

std::vector<uint8_t> encode(const std::string& extension, const cv::Mat& image) {
  std::vector<uint8_t> bytes;
  // Uncompressed TIFF: OpenCV would store float colour in a lossy log-luminance form.
  const std::vector<int> params = {cv::IMWRITE_TIFF_COMPRESSION, 1};
  // The check is non-fatal because the fatal ASSERT macros cannot be used in a function that
  // returns a value. After a failure the caller still gets whatever bytes there are.
  EXPECT_TRUE(cv::imencode(extension, image, bytes, extension == ".tiff" ? params : std::vector<int>{})) << extension;
  return bytes;
}

// One encoded picture with the texture expected from it. Sizes are width then height, while
// cv::Mat takes rows first: a Mat of (2, 3) becomes width 3, height 2.
struct ImageCase {
  const char* name;
  std::vector<uint8_t> bytes;
  size_t width, height;
  TextureType type;
  std::vector<float> first_texel;  // RGBA of texel (0, 0)
  std::vector<float> last_texel;
};

TEST(TextureInput, DecodedImagesBecomeRgbaFloatTextures) {
  // Texel (0, 0) and the last texel of each picture; OpenCV holds colour as BGR(A).
  cv::Mat rgb(2, 3, CV_8UC3, cv::Scalar(10, 20, 30));  // B, G, R
  rgb.at<cv::Vec3b>(1, 2) = {255, 0, 128};
  cv::Mat rgba(2, 2, CV_8UC4, cv::Scalar(1, 2, 3, 64));
  rgba.at<cv::Vec4b>(1, 1) = {0, 0, 255, 255};
  cv::Mat deep(2, 2, CV_16UC3, cv::Scalar(0, 32768, 65535));
  cv::Mat grey(3, 2, CV_8UC1, cv::Scalar(128));
  grey.at<uint8_t>(2, 1) = 255;
  cv::Mat row(1, 4, CV_8UC3, cv::Scalar(0, 0, 64));
  cv::Mat hdr(2, 2, CV_32FC3, cv::Scalar(0.5f, 1.5f, 40.0f));

  // Integer samples are divided by 256 or 65536, so the largest code lands just below 1. The same
  // value is the alpha of integer pictures that have none, while the float picture gets exactly 1.
  constexpr float a8 = 255.0f / 256.0f, a16 = 65535.0f / 65536.0f;
  const ImageCase cases[] = {
      {"8-bit RGB png", encode(".png", rgb), 3, 2, TextureType::texture2D, {30 / 256.f, 20 / 256.f, 10 / 256.f, a8},
       {128 / 256.f, 0, 255 / 256.f, a8}},
      {"8-bit RGBA png", encode(".png", rgba), 2, 2, TextureType::texture2D, {3 / 256.f, 2 / 256.f, 1 / 256.f, 64 / 256.f},
       {a8, 0, 0, a8}},
      {"16-bit png", encode(".png", deep), 2, 2, TextureType::texture2D, {a16, 0.5f, 0, a16}, {a16, 0.5f, 0, a16}},
      {"grey png", encode(".png", grey), 2, 3, TextureType::texture2D, {0.5f, 0.5f, 0.5f, a8}, {a8, a8, a8, a8}},
      {"one-row png", encode(".png", row), 4, 1, TextureType::texture1D, {0.25f, 0, 0, a8}, {0.25f, 0, 0, a8}},
      {"float tiff", encode(".tiff", hdr), 2, 2, TextureType::texture2D, {40, 1.5f, 0.5f, 1}, {40, 1.5f, 0.5f, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextureInput input(queue());
    const Error error = input.load_from_image(c.bytes);
    ASSERT_FALSE(error) << error.message();
    const auto& texture = input.get_texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->get_width(), c.width);
    EXPECT_EQ(texture->get_height(), c.height);
    EXPECT_EQ(texture->get_depth(), 1u);
    EXPECT_EQ(texture->get_type(), c.type);
    EXPECT_EQ(texture->get_pixel_format(), PixelFormat::rgba32float);
    const auto texels = read(texture);
    // Exact equality works because each expected value is a whole number over a power of two, or a
    // float passed through unscaled.
    EXPECT_EQ(std::vector<float>(texels.begin(), texels.begin() + 4), c.first_texel);
    EXPECT_EQ(std::vector<float>(texels.end() - 4, texels.end()), c.last_texel);
  }
}

TEST(TextureInput, RefusedImagesKeepThePreviousTexture) {
  TextureInput input(queue());
  const std::vector<uint8_t> garbage = {0x13, 0x37, 0xde, 0xad, 0xbe, 0xef, 0x00, 0x42, 0x99};
  Error error = input.load_from_image(garbage);
  EXPECT_EQ(error.value(), 400);
  EXPECT_FALSE(error.message().empty());
  // Nothing was loaded before, so a refusal leaves the input without a texture.
  EXPECT_FALSE(input.get_texture());

  ASSERT_FALSE(input.load_from_image(encode(".png", cv::Mat(2, 2, CV_8UC3, cv::Scalar(0, 0, 0)))));
  const auto kept = input.get_texture();

  // Signed 16-bit samples can be decoded but not converted, hence code 300 and not the 400 of
  // bytes that are no picture.
  error = input.load_from_image(encode(".tiff", cv::Mat(2, 2, CV_16SC1, cv::Scalar(-5))));
  EXPECT_EQ(error.value(), 300);
  EXPECT_EQ(error.message(), "Velumbra error: Image pixel depth is not supported");
  EXPECT_EQ(input.load_from_image(garbage.data(), garbage.size()).value(), 400);
  EXPECT_EQ(input.load_from_image(nullptr, 16).value(), 400);
  EXPECT_EQ(input.get_texture(), kept);
}

TEST(TextureInput, DataMustHoldTheGivenSize) {
  TextureInput input(queue());
  // Exactly 64 * 64 * 4 = 16384 floats, the least that a 64 x 64 RGBA texture takes.
  std::vector<float> data(64 * 64 * 4, 0.25f);
  ASSERT_FALSE(input.load_from_data(data, 64, 64));
  EXPECT_EQ(input.get_texture()->get_type(), TextureType::texture2D);
  EXPECT_EQ(input.get_texture()->get_depth(), 1u);
  const auto kept = input.get_texture();

  // Too few floats, also when the size product would wrap: refused before anything is read.
  EXPECT_EQ(input.load_from_data(data, 64, 65).value(), 503);
  EXPECT_EQ(input.load_from_data(data, 4, 4, 257).value(), 503);
  // 2^62 * 4 is 2^64, which wraps to 0 in a 64-bit size_t. A check on the plain product would take
  // the request for an empty one and let it through.
  EXPECT_EQ(input.load_from_data(data, size_t(1) << 62, 4, 1).value(), 503);
  EXPECT_EQ(input.load_from_data(static_cast<float*>(nullptr), 2, 2).value(), 400);
  EXPECT_EQ(input.get_texture(), kept);

  std::vector<float> cube(2 * 2 * 2 * 4, 1.0f);
  // A bare pointer carries no length, so the caller must supply the full 2 * 2 * 2 * 4 = 32
  // floats. A depth above 1 selects the 3D type.
  ASSERT_FALSE(input.load_from_data(cube.data(), 2, 2, 2));
  EXPECT_EQ(input.get_texture()->get_type(), TextureType::texture3D);
  EXPECT_EQ(read(input.get_texture()), cube);
}

TEST(TextureInput, StreamOperatorThrowsOnFailure) {
  TextureInput input(queue());
  const auto png = encode(".png", cv::Mat(1, 2, CV_8UC1, cv::Scalar(0)));
  // Building the string from an iterator range keeps the zero bytes of the PNG, at which a C
  // string would end.
  std::istringstream good(std::string(png.begin(), png.end()));
  good >> input;
  EXPECT_EQ(input.get_texture()->get_width(), 2u);

  std::istringstream bad("not an image");
  try {
    // The test never enables exceptions on the stream itself, so the throw has to come from the
    // operator.
    bad >> input;
    FAIL() << "no exception";
  } catch (const std::ios_base::failure& e) {
    EXPECT_EQ(e.code(), std::make_error_code(std::io_errc::stream));
  }
}

}  // namespace
}  // namespace velumbra
