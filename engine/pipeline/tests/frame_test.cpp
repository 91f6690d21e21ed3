// The frame entry: which road a State takes, and what each road leaves in the texture it returns.

#include "engine/pipeline/frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "gpu/testing/gpu_test.h"
#include "kernels/tests/image_reference.h"

namespace velumbra {
namespace {

using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

// Leaves the rest of the State at its defaults. The blur record is included whatever the arguments
// are, so passing enabled as false tests a blur that is present but switched off.
State blur_only(bool enabled, bool legacy) {
  State state;
  state.blur.include = true;
  state.blur.enabled = enabled;
  state.blur.legacy = legacy;
  return state;
}

TEST(FrameRoad, FollowsTheEffectSwitchThenTheBlurRecord) {
  struct Case {
    const char* name;
    State state;
    FrameRoad road;
  };
  State off = blur_only(true, true);
  // The blur record stays included, enabled and legacy here, so the copy road in this case shows
  // that the effect switch is tested before the blur.
  off.enabled = false;
  const Case cases[] = {
      {"defaults", State(), FrameRoad::film},
      {"effect off, even blur-only", off, FrameRoad::copy},
      {"blur-only, blur off", blur_only(false, true), FrameRoad::copy},
      {"blur-only", blur_only(true, false), FrameRoad::fast_blur},
      {"blur-only, legacy", blur_only(true, true), FrameRoad::gaussian_blur},
  };
  for (const Case& c : cases) EXPECT_EQ(frame_road(c.state), c.road) << c.name;
}

struct Rendered {
  std::vector<float> texels;
  bool is_source = false;
};

// The result is compared with the source as a texture, not by its texels, so is_source stays false
// for a road that writes an identical picture into the destination.
Rendered render(const State& state, const std::vector<float>& texels, size_t width, size_t height) {
  const auto source = make_texture(width, height, 1, texels), destination = make_texture(width, height);
  const auto result = render_frame(queue(), state, source, destination, kernel_library());
  return {read(result), result == source};
}

TEST(RenderFrame, TheCopyRoadHandsBackTheSourceAndNeedsNoDestination) {
  const auto image = testing::smooth_image(8, 6);
  State off;
  off.enabled = false;
  const auto source = make_texture(8, 6, 1, image.texels);
  EXPECT_EQ(render_frame(queue(), off, source, nullptr, kernel_library()), source);
  // A default State takes the film road, which has to write somewhere, so the null destination
  // that the copy road accepts raises an error here.
  EXPECT_THROW(render_frame(queue(), State(), source, nullptr, kernel_library()), std::runtime_error);
}

TEST(RenderFrame, TheBlurRoadsBlurByTheirRadii) {
  const auto image = testing::smooth_image(24, 16);
  const size_t n = image.texels.size();

  // The fast blur reads the red radius alone.
  State fast = blur_only(true, false);
  fast.blur.radius_r.value = 6;
  const Rendered blurred = render(fast, image.texels, 24, 16);
  EXPECT_FALSE(blurred.is_source);
  EXPECT_NE(blurred.texels, image.texels);
  // Green and blue move to 30 and 0 while red stays at 6. Exact equality with the first render
  // shows that neither radius reaches the fast blur.
  fast.blur.radius_g.value = 30;
  fast.blur.radius_b.value = 0;
  EXPECT_EQ(render(fast, image.texels, 24, 16).texels, blurred.texels);

  // The Gaussian blur blurs each colour channel by its own radius and never alpha.
  State gaussian = blur_only(true, true);
  gaussian.blur.radius_r.value = 0;
  gaussian.blur.radius_g.value = 5;
  gaussian.blur.radius_b.value = 0;
  const Rendered green = render(gaussian, image.texels, 24, 16);
  bool green_changed = false;
  // Four floats make a pixel, so i is red, i + 1 green, i + 2 blue and i + 3 alpha. Radius 0 may
  // leave rounding in red and blue, but alpha has to match exactly.
  for (size_t i = 0; i < n; i += 4) {
    ASSERT_NEAR(green.texels[i], image.texels[i], 1e-5f) << i;
    ASSERT_NEAR(green.texels[i + 2], image.texels[i + 2], 1e-5f) << i;
    ASSERT_EQ(green.texels[i + 3], image.texels[i + 3]) << i;
    // One changed texel is enough, since a blur can leave parts of a smooth image nearly as they
    // were. The threshold is ten times the tolerance allowed to the still channels.
    green_changed |= std::abs(green.texels[i + 1] - image.texels[i + 1]) > 1e-4f;
  }
  EXPECT_TRUE(green_changed);
}

TEST(RenderFrame, TheFilmRoadAtNeutralControlsKeepsTheFrame) {
  const auto image = testing::smooth_image(24, 16);
  const Rendered film = render(State(), image.texels, 24, 16);
  EXPECT_FALSE(film.is_source);
  for (size_t i = 0; i < film.texels.size(); ++i) {
    // The tolerance grows with the texel: 1e-4 at 0 and 2e-4 at 1.
    ASSERT_NEAR(film.texels[i], image.texels[i], 1e-4f * (1 + image.texels[i])) << i;
  }
}

}  // namespace
}  // namespace velumbra
