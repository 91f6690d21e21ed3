// The vignette centre's overlay: the centre under the pen, and the pen and focus events of a
// viewer through the project's host, down to the vignette moving in the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ofx/plugin/position_overlay.h"
#include "ofx/plugin/tests/context_host.h"
#include "ofxImageEffect.h"
#include "tools/host/overlay.h"

namespace velumbra::ofx::testing {
namespace {

// A NaN compares false with everything, so a plain "<= 0" test lets it through; an infinity passes
// "> 0". The table therefore tries both besides zero and negative sizes.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The centre runs from -1 to 1 across the project on each axis: 2 * 1440 / 1920 - 1 = 0.5 and 2 *
// 270 / 1080 - 1 = -0.5. Rounding depends on the pixel scale: x = 1000 gives 0.041667, which
// becomes 0.04 at scale 10 and 0.0417 at scale 0.01. A bad pixel scale still yields a centre,
// while a bad project size or pen yields none.
TEST(CentreUnderPen, ScalesAndRoundsPerAxis) {
  struct Case {
    OfxPointD project, pixel_scale, pen;
    std::optional<OfxPointD> centre;
  };
  const Case cases[] = {
      {{1920, 1080}, {0.5, 0.5}, {1440, 270}, OfxPointD{0.5, -0.5}},
      {{1920, 1080}, {1, 1}, {1440, 270}, OfxPointD{0.5, -0.5}},  // 100 %: still 0.01 steps, not −1, 0, 1
      {{1920, 1080}, {10, 10}, {1000, 300}, OfxPointD{0.04, -0.44}},
      {{1920, 1080}, {0.01, 0.01}, {1000, 300}, OfxPointD{0.0417, -0.4444}},  // zoomed in: finer steps
      {{1920, 1080}, {1, 1}, {0, 1080}, OfxPointD{-1, 1}},
      {{1920, 1080}, {0, -2}, {1440, 270}, OfxPointD{0.5, -0.5}},  // a pixel scale ≤ 0 counts as 1
      {{1920, 1080}, {nan, inf}, {1440, 270}, OfxPointD{0.5, -0.5}},
      {{0, 1080}, {1, 1}, {1440, 270}, std::nullopt},
      {{1920, -1}, {1, 1}, {1440, 270}, std::nullopt},
      {{inf, 1080}, {1, 1}, {1440, 270}, std::nullopt},
      {{1920, nan}, {1, 1}, {1440, 270}, std::nullopt},
      {{1920, 1080}, {1, 1}, {nan, 270}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.project.x << "x" << c.project.y << " scale " << c.pixel_scale.x << " pen "
                                    << c.pen.x << "," << c.pen.y);
    const std::optional<OfxPointD> centre = centre_under_pen(c.pen, c.project, c.pixel_scale);
    // Stops on a mismatch, so past the next line both optionals hold a value and can be
    // dereferenced.
    ASSERT_EQ(centre.has_value(), c.centre.has_value());
    if (!centre) continue;
    // The tolerance is far below the finest step in the table, so an unrounded 0.041667 in place
    // of 0.0417 would still fail.
    EXPECT_NEAR(centre->x, c.centre->x, 1e-9);
    EXPECT_NEAR(centre->y, c.centre->y, 1e-9);
  }
}

class OverlayTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() {
    host::HostOptions options;
    options.trace = true;  // to count the edit blocks
    start(VELUMBRA_LOOK_BUNDLE, options);
  }

  static size_t edit_blocks() {
    // Held in a local so that both iterators come from the same container.
    const auto calls = host_->calls();
    return std::count_if(calls.begin(), calls.end(), [](const host::Call& c) { return c.function == "paramEditBegin"; });
  }

  // The defaulted comparison is exact on doubles. That works because the stories end on 0 and
  // ±0.5, which binary floating point holds without error.
  struct Seen {
    double x, y;
    bool flag;
    bool operator==(const Seen&) const = default;
  };
  // Reads the parameters back from the instance rather than asking the overlay, so a match proves
  // that the values were written.
  static Seen seen(const host::Instance& instance) {
    return {value_of(instance, "vignettePosition", 0), value_of(instance, "vignettePosition", 1),
            value_of(instance, "vignettePositionInteraction") != 0};
  }
};

TEST_F(OverlayTest, PenAndFocusEventsMoveTheCentre) {
  using Pen = host::Overlay::Pen;
  enum Event { down, motion, up, focus_lost };
  struct Step {
    Event event;
    Pen pen;
    bool used;
    Seen after;
  };
  struct Story {
    const char* name;
    std::vector<Step> steps;
    // A redraw is expected just when focus goes during a drag; an ordinary release or an idle loss
    // of focus asks for none.
    int redraws;
    size_t edit_blocks;  // one per write: none while the pen only hovers
  };
  // Press and release take three blocks: centre and flag on the way down, flag on the way up. A
  // motion in between adds one. Losing focus mid-drag costs the same as a release, and the late
  // pen up at the project's middle must then leave the centre at (-0.5, 0.5). Hovering motion is
  // reported as used although it writes nothing.
  const Story stories[] = {
      {"down then up without motion",
       {{down, {1440, 270}, true, {0.5, -0.5, true}}, {up, {1440, 270}, true, {0.5, -0.5, false}}},
       0, 3},
      {"a drag",
       {{down, {1440, 270}, true, {0.5, -0.5, true}},
        {motion, {480, 810}, true, {-0.5, 0.5, true}},
        {up, {480, 810}, true, {-0.5, 0.5, false}}},
       0, 4},
      {"motion and up without down",
       {{motion, {480, 810}, true, {0, 0, false}}, {up, {480, 810}, false, {0, 0, false}}},
       0, 0},
      {"focus lost mid-drag",
       {{down, {1440, 270}, true, {0.5, -0.5, true}},
        {motion, {480, 810}, true, {-0.5, 0.5, true}},
        {focus_lost, {}, true, {-0.5, 0.5, false}},
        {up, {960, 540}, false, {-0.5, 0.5, false}}},
       1, 4},
      {"focus lost while idle", {{focus_lost, {}, true, {0, 0, false}}}, 0, 0},
  };
  for (const Story& story : stories) {
    SCOPED_TRACE(story.name);
    // A new instance per story, so that the centre starts at (0, 0) with the flag down.
    auto instance = make_instance();
    ASSERT_TRUE(instance);
    auto overlay = instance->overlay();
    ASSERT_TRUE(overlay) << overlay.error().message();
    // The trace keeps growing from story to story within this test, so the count is taken as a
    // difference.
    const size_t blocks_before = edit_blocks();
    for (const Step& step : story.steps) {
      // Losing focus reports no used flag; this initial value stands, which is why those steps
      // list true.
      Expected<bool> used = true;
      switch (step.event) {
        case down: used = (*overlay)->pen_down(step.pen); break;
        case motion: used = (*overlay)->pen_motion(step.pen); break;
        case up: used = (*overlay)->pen_up(step.pen); break;
        case focus_lost: ASSERT_TRUE((*overlay)->lose_focus()); break;
      }
      // Tests whether the call succeeded; the answer itself is *used, compared next.
      ASSERT_TRUE(used) << used.error().message();
      // The subtraction gives the step's index because step is a reference into the vector; a copy
      // would break it.
      EXPECT_EQ(*used, step.used) << "step " << &step - story.steps.data();
      EXPECT_EQ(seen(*instance), step.after) << "step " << &step - story.steps.data();
    }
    EXPECT_EQ((*overlay)->redraw_requests(), story.redraws);
    EXPECT_EQ(edit_blocks() - blocks_before, story.edit_blocks);
  }
}

TEST_F(OverlayTest, HiddenOrDisabledCentreIsLeftToTheHost) {
  // Hidden, disabled, or moved by the host's own handle (which writes canonical pixels).
  const std::pair<const char*, int> states[] = {
      {kOfxParamPropSecret, 1}, {kOfxParamPropEnabled, 0}, {kOfxParamPropUseHostOverlayHandle, 1}};
  for (const auto& [property, value] : states) {
    SCOPED_TRACE(property);
    auto instance = make_instance();
    ASSERT_TRUE(instance);
    host::Param* centre = instance->effect().params().find("vignettePosition");
    if (!centre->props().has(property)) continue;  // a host of the plain standard has no handle of its own
    centre->props().set(property, {value});
    auto overlay = instance->overlay();
    ASSERT_TRUE(overlay) << overlay.error().message();
    EXPECT_EQ((*overlay)->pen_down({1440, 270}), false);
    // A hovering motion counts as used on an ordinary centre, so false here comes from the
    // property and not merely from the refused pen down.
    EXPECT_EQ((*overlay)->pen_motion({480, 810}), false);
    EXPECT_EQ((*overlay)->pen_up({480, 810}), false);
    EXPECT_EQ(seen(*instance), (Seen{0, 0, false}));
  }
}

TEST_F(OverlayTest, ADragMovesTheVignetteInTheFrame) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  set(*instance, {{"grainEnabled", "false"}, {"vignetteEnabled", "true"}, {"vignetteExposure", "-2"}});
  // On a flat source, differences in brightness within the frame come from the vignette alone.
  const Frame source = flat(64, 36, 0.5f);
  auto before = instance->render(source, {});
  auto overlay = instance->overlay();
  ASSERT_TRUE(before && overlay);
  // To the top right of a 1920 × 1080 project: centre (0.5, 0.5).
  ASSERT_TRUE((*overlay)->pen_down({960, 540}));
  ASSERT_TRUE((*overlay)->pen_motion({1440, 810}));
  ASSERT_TRUE((*overlay)->pen_up({1440, 810}));
  auto after = instance->render(source, {});
  ASSERT_TRUE(after) << messages();
  // The new centre falls on pixel (48, 27) of the 64 × 36 frame, 0.75 of each side, and this 8 × 8
  // box surrounds it. The box compared last surrounds (16, 9), the opposite quarter, which must
  // darken as the centre moves away.
  const double top_right_before = mean_rgb(*before, 44, 23, 52, 31);
  EXPECT_GT(mean_rgb(*after, 44, 23, 52, 31), top_right_before + 0.05);
  EXPECT_LT(mean_rgb(*after, 12, 5, 20, 13), mean_rgb(*before, 12, 5, 20, 13) - 0.05);
}

}  // namespace
}  // namespace velumbra::ofx::testing
