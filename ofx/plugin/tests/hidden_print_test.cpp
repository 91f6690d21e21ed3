// The film print context under the film breath bit alone: both of its groups are declared but
// hidden from the user (film breath's own group is shown), and their values still reach the frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ofx/plugin/tests/plugin_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {
namespace {

class HiddenPrintTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() { start(VELUMBRA_HIDDEN_PRINT_BUNDLE); }
};

TEST_F(HiddenPrintTest, BothGroupsAreDeclaredHidden) {
  auto effect = plugin_->describe_in_context(kOfxImageEffectContextFilter);
  ASSERT_TRUE(effect) << effect.error().message();
  std::vector<std::string> groups;
  for (const auto& param : (*effect)->params().params()) {
    if (param->type() != kOfxParamTypeGroup) continue;
    groups.push_back(param->name());
    EXPECT_EQ(param->props().get_int(kOfxParamPropSecret), param->name() == "filmBreath" ? 0 : 1) << param->name();
  }
  // The grain bit is clear, so the grain group is not there.
  EXPECT_EQ(groups, (std::vector<std::string>{"printCorrectionGroup", "colorHeadGroup", "filmBreath"}));
  EXPECT_TRUE((*effect)->params().find("printCorrectionExposure"));
  EXPECT_TRUE((*effect)->params().find("slideColorHeadYellow"));
}

TEST_F(HiddenPrintTest, HiddenValuesStillReachTheFrame) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  const Frame source = gradient(24, 16);
  std::vector<Frame> frames;
  for (const char* exposure : {"0", "1"}) {
    ASSERT_FALSE(instance->set_param_text("printCorrectionExposure", exposure));
    auto output = instance->render(source, {0, RenderMode::cpu});
    ASSERT_TRUE(output) << output.error().message() << messages();
    frames.push_back(std::move(*output));
  }
  EXPECT_NE(frames[0].pixels, frames[1].pixels);
  EXPECT_EQ(messages(), "");
}

}  // namespace
}  // namespace velumbra::ofx::testing
