// CPU images whose rows are padded and whose bounds do not start at the origin.

#include <gtest/gtest.h>

#include "ofx/plugin/tests/plugin_host.h"

namespace velumbra::ofx::testing {
namespace {

class LayoutTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() {
    host::HostOptions options;
    options.layout = {10, -20, 48};
    start(VELUMBRA_PLUGIN_BUNDLE, options);
  }
};

TEST_F(LayoutTest, PaddedRowsAndOffsetBoundsCopyExactly) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  ASSERT_FALSE(instance->set_param_text("grainEnabled", "false"));
  for (auto [width, height] : {std::pair{29, 17}, std::pair{200, 180}}) {
    const Frame source = gradient(width, height);
    auto output = instance->render(source, {0, RenderMode::cpu});
    ASSERT_TRUE(output) << output.error().message() << messages();
    EXPECT_EQ(output->pixels, source.pixels) << width << "x" << height;
  }
  EXPECT_EQ(messages(), "");
}

}  // namespace
}  // namespace velumbra::ofx::testing
