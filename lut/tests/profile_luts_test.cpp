// Camera and film profile LUTs: a container's square payloads as 3D LUTs in payload order, and
// what a payload that does not decode leaves behind.

#include "lut/profile_luts.h"

#include <gtest/gtest.h>

#include <string>

#include "lut/container/testing/lut_container_builder.h"
#include "lut/square_input.h"
#include "lut/tests/lut_test_support.h"

namespace velumbra {
namespace {

using testing::LutContainerBuilder;
using testing::LutContainerKind;
using testing::queue;
using testing::read;
using testing::square_lut_png;

// These twelve text bytes carry no image signature, so the container opens normally and the
// failure comes at the decode step.
const std::vector<uint8_t> kNotAnImage = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};

// The keys go in before each test body, because the helpers below seal and open containers with
// the same test key. What remains to go wrong is then the payload itself.
class ProfileLuts : public ::testing::Test {
 protected:
  void SetUp() override { testing::install_test_keys(); }

  static std::string packet(LutContainerKind kind, const std::vector<std::vector<uint8_t>>& payloads) {
    LutContainerBuilder builder(kind);
    // Payloads are added in argument order, and the film tests rely on that order to match payload
    // i to slot i.
    for (const auto& payload : payloads) builder.payload(payload);
    return builder.packet(testing::test_keys().key);
  }
  static CameraLutXmp camera(const std::vector<uint8_t>& payload) {
    // The result of Create is dereferenced unchecked, so the packet must parse here. An
    // undecodable image inside it is reported later, by load.
    return *CameraLutXmp::Create(packet(LutContainerKind::camera, {payload}), testing::test_keys().key);
  }
  static MLutXmp film(const std::vector<std::vector<uint8_t>>& payloads) {
    return *MLutXmp::Create(packet(LutContainerKind::film, payloads), testing::test_keys().key);
  }
};

// The payload image as decoded, re-laid out as a 3D grid: point (r, g, b) at r + n (g + n b).
std::vector<float> relaid(const std::vector<uint8_t>& png) {
  CLutSquareInput square(queue());
  EXPECT_FALSE(square.load_from_image(png));
  // A square LUT of level L has n = L * L points per axis and a side of n * L texels. A side of
  // 512 gives n = 64 and level 8. Rounding keeps an inexact root from truncating to the level
  // below.
  const size_t n = square.get_lut_size(), level = size_t(std::lround(std::sqrt(double(n)))), side = n * level;
  const std::vector<float> image = read(square.get_texture());
  std::vector<float> grid;
  for (size_t b = 0; b < n; ++b)
    for (size_t g = 0; g < n; ++g)
      for (size_t r = 0; r < n; ++r) {
        // Blue slice b is an n x n tile at column b % level and row b / level. With n = 4, level 2
        // and (r, g, b) = (2, 1, 3), the row is 1 * 4 + 1 = 5 and the column 1 * 4 + 2 = 6, so the
        // texel is 5 * 8 + 6 = 46 and its floats start at 184.
        const float* texel = &image[(((b / level) * n + g) * side + (b % level) * n + r) * 4];
        grid.insert(grid.end(), texel, texel + 4);
      }
  return grid;
}

::testing::AssertionResult holds(const std::shared_ptr<CLutTransform>& lut, const std::vector<uint8_t>& png) {
  if (!lut) return ::testing::AssertionFailure() << "no LUT";
  if (lut->get_lut_type() != CLut::Type::lut_3d) return ::testing::AssertionFailure() << "not a 3D LUT";
  // The zero tolerance demands that relaying the texels changes no value.
  return testing::texels_near(read(lut->get_texture()), relaid(png), 0.0f);
}

TEST_F(ProfileLuts, CameraPayloadBecomesA3DLutOfItsOwnSize) {
  const auto png = square_lut_png(8);  // 512 x 512
  CameraProfile profile(queue(), _VLBR_StreamSpace_(), VLBR_TransformDirectionProfile, false, testing::kernel_library());
  EXPECT_FALSE(profile.get());
  EXPECT_FALSE(profile.load(camera(png)));
  ASSERT_TRUE(profile.get());
  EXPECT_EQ(profile.get()->get_lut_size(), 64u);
  EXPECT_EQ(profile.get()->get_direction(), VLBR_TransformDirectionProfile);
  EXPECT_TRUE(holds(profile.get(), png));
}

TEST_F(ProfileLuts, CameraLoadThatFailsKeepsTheLoadedLut) {
  CameraProfile profile(queue(), _VLBR_StreamSpace_(), VLBR_TransformDirectionProfile, false, testing::kernel_library());
  ASSERT_FALSE(profile.load(camera(square_lut_png(2))));
  const auto loaded = profile.get();
  const Error error = profile.load(camera(kNotAnImage));
  EXPECT_TRUE(error);
  // Comparing pointers shows that the very same LUT object stays in place, not an equal one built
  // again.
  EXPECT_EQ(profile.get(), loaded);
}

TEST_F(ProfileLuts, FilmPayloadsFillTheirSlotsInOrder) {
  // The first two payloads have the same size, so only their texels can reveal swapped slots.
  const std::vector<std::vector<uint8_t>> payloads = {square_lut_png(2), square_lut_png(2, 40), square_lut_png(4, 80)};
  FilmProfile profile(queue(), _VLBR_StreamSpace_(), VLBR_TransformDirectionProfile, false, testing::kernel_library());
  EXPECT_FALSE(profile.load(film(payloads)));
  EXPECT_TRUE(holds(profile.get(FilmProfile::first), payloads[0]));
  EXPECT_TRUE(holds(profile.get(FilmProfile::second), payloads[1]));
  EXPECT_TRUE(holds(profile.get(FilmProfile::third), payloads[2]));
  EXPECT_EQ(profile.get(FilmProfile::third)->get_lut_size(), 16u);
  EXPECT_FALSE(profile.get(FilmProfile::fourth));
  // A slot number outside the named ones yields an empty result, just like a slot that was not
  // filled.
  EXPECT_FALSE(profile.get(FilmProfile::Type(7)));
}

TEST_F(ProfileLuts, FilmStopsAtThePayloadThatDoesNotDecode) {
  const auto first = square_lut_png(2);
  FilmProfile profile(queue(), _VLBR_StreamSpace_(), VLBR_TransformDirectionProfile, false, testing::kernel_library());
  // The valid third payload tells stopping apart from skipping: if the loader only skipped the bad
  // one, a later slot would be filled.
  const Error error = profile.load(film({first, kNotAnImage, square_lut_png(2, 40)}));
  EXPECT_TRUE(error);
  EXPECT_TRUE(holds(profile.get(FilmProfile::first), first));
  for (auto type : {FilmProfile::second, FilmProfile::third, FilmProfile::fourth}) EXPECT_FALSE(profile.get(type));
}

}  // namespace
}  // namespace velumbra
