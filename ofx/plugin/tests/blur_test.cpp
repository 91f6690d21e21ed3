// The blur-only mode through the project's host: its switch, its radii, and the legacy switch
// that chooses between one radius for all channels and one radius per channel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofx/plugin/tests/context_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {
namespace {

class BlurRenderTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() { start(VELUMBRA_BLUR_BUNDLE); }

  Frame render(const std::vector<std::pair<std::string, std::string>>& edits, const Frame& source,
               RenderMode mode = RenderMode::cpu) {
    auto instance = make_instance();
    if (!instance) return {};
    set(*instance, {{"blurGang", "false"}});
    set(*instance, edits);
    auto frame = instance->render(source, {0, mode});
    EXPECT_TRUE(frame) << frame.error().message() << messages();
    return frame ? *frame : Frame{};
  }
};

TEST_F(BlurRenderTest, OffIsACopyAndALargerRadiusSmoothsMore) {
  const Frame board = checkerboard(48, 32, 4);
  for (RenderMode mode : render_modes()) {
    SCOPED_TRACE(mode == RenderMode::cpu ? "cpu" : "opencl");
    EXPECT_EQ(render({{"blurEnabled", "false"}, {"blurRRadius", "8"}}, board, mode).pixels, board.pixels);
    double previous = channel_stats(board, 0).variance;
    for (const char* radius : {"1", "3", "8"}) {
      const double variance = channel_stats(render({{"blurRRadius", radius}}, board, mode), 0).variance;
      EXPECT_LT(variance, previous) << "radius " << radius;
      previous = variance;
    }
  }
  EXPECT_EQ(messages(), "");
}

TEST_F(BlurRenderTest, LegacySwitchChoosesOneOrThreeRadii) {
  const Frame board = checkerboard(48, 32, 4);
  // Legacy off: the fast blur takes the red radius for every channel.
  const Frame one = render({{"blurRRadius", "6"}, {"blurGRadius", "1"}, {"blurBRadius", "0"}}, board);
  const Frame other = render({{"blurRRadius", "6"}, {"blurGRadius", "20"}, {"blurBRadius", "9"}}, board);
  EXPECT_EQ(one.pixels, other.pixels);
  EXPECT_NE(render({{"blurRRadius", "2"}, {"blurGRadius", "1"}, {"blurBRadius", "0"}}, board).pixels, one.pixels);

  // Legacy on: each channel its own radius, and a radius of 0 keeps its channel sharp.
  const Frame split =
      render({{"blurLegacy", "true"}, {"blurRRadius", "6"}, {"blurGRadius", "0"}, {"blurBRadius", "6"}}, board);
  for (size_t i = 0; i < board.pixels.size(); i += 4) ASSERT_EQ(split.pixels[i + 1], board.pixels[i + 1]) << i / 4;
  EXPECT_LT(channel_stats(split, 0).variance, channel_stats(board, 0).variance);
  EXPECT_LT(channel_stats(split, 2).variance, channel_stats(board, 2).variance);
}

}  // namespace
}  // namespace velumbra::ofx::testing
