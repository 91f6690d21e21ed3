// Texture memory running out on the render road, injected through the test bundle's seams.

#include <gtest/gtest.h>

#include "ofx/plugin/tests/plugin_host.h"
#include "ofxMessage.h"

namespace velumbra::ofx::testing {
namespace {

class MemoryFailureTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() { start(VELUMBRA_FAULT_BUNDLE); }
  void TearDown() override {
    unsetenv("VELUMBRA_TEST_TEXTURE_FAILURE");
    unsetenv("VELUMBRA_TEST_CLOCK");
    PluginHostTest::TearDown();
  }
};

TEST_F(MemoryFailureTest, WarnsAtMostOnceEverySixSeconds) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  ASSERT_FALSE(instance->set_param_text("grainEnabled", "false"));  // the uploads still run
  const Frame source = gradient(16, 8);
  const std::string warned = std::string(kOfxMessageWarning) +
                             ": Velumbra error: Texture could not be allocated (injected)\n" + kOfxMessageError +
                             ": std::bad_alloc\n";
  setenv("VELUMBRA_TEST_TEXTURE_FAILURE", "1", 1);
  struct Step {
    const char* clock;
    std::string messages;
  };
  for (const Step& step : {Step{"100", warned}, Step{"103", ""}, Step{"105", ""}, Step{"106", warned}}) {
    SCOPED_TRACE(step.clock);
    host_->clear_records();
    setenv("VELUMBRA_TEST_CLOCK", step.clock, 1);
    EXPECT_FALSE(instance->render(source, {0, RenderMode::cpu}));
    // Quiet or not, the frame fails with the memory status: the host never takes it as rendered.
    EXPECT_EQ(instance->last_status(), kOfxStatErrMemory);
    EXPECT_EQ(messages(), step.messages);
  }
  unsetenv("VELUMBRA_TEST_TEXTURE_FAILURE");
  host_->clear_records();
  auto rendered = instance->render(source, {0, RenderMode::opencl});
  EXPECT_TRUE(rendered) << messages();
}

}  // namespace
}  // namespace velumbra::ofx::testing
