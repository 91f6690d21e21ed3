// The overlay interact, driven with pen and focus events as a viewer sends them.

#include "tools/host/overlay.h"
#include "tools/host/tests/fixture.h"

namespace velumbra::host::testing {
namespace {

TEST_F(HostTest, PenDragMovesTheCentre) {
  auto instance = make_instance(InstanceOptions{1920, 1080});
  ASSERT_TRUE(instance);
  auto overlay = instance->overlay();
  ASSERT_TRUE(overlay) << overlay.error().message();

  // Motion before any pen down is not used.
  EXPECT_EQ((*overlay)->pen_motion({100, 100}), false);
  EXPECT_EQ((*overlay)->pen_down({1440, 270}), true);
  EXPECT_EQ(instance->param_value("centre")->numbers, (std::array<double, 4>{0.5, -0.5, 0, 0}));
  EXPECT_EQ((*overlay)->pen_motion({480, 810}), true);
  EXPECT_EQ(instance->param_value("centre")->numbers, (std::array<double, 4>{-0.5, 0.5, 0, 0}));
  EXPECT_EQ((*overlay)->pen_up({480, 810}), true);
  EXPECT_EQ((*overlay)->pen_up({480, 810}), false);
  EXPECT_TRUE(called("paramEditBegin", "centre"));
  // Each edit of the plug-in was answered with instance-changed.
  auto calls = host->calls();
  EXPECT_GE(std::count_if(calls.begin(), calls.end(),
                          [](const Call& c) { return c.function == "action" && c.name == kOfxActionInstanceChanged; }),
            2);
}

TEST_F(HostTest, FocusLostDuringADragAsksForARedraw) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  auto overlay = instance->overlay();
  ASSERT_TRUE(overlay) << overlay.error().message();
  ASSERT_TRUE((*overlay)->lose_focus());
  EXPECT_EQ((*overlay)->redraw_requests(), 0);
  ASSERT_TRUE((*overlay)->pen_down({960, 540}));
  ASSERT_TRUE((*overlay)->lose_focus());
  EXPECT_EQ((*overlay)->redraw_requests(), 1);
  EXPECT_EQ((*overlay)->draw(), false);
}

}  // namespace
}  // namespace velumbra::host::testing
