#pragma once
// A host with tracing on and the test bundle's gain effect loaded, for every host test.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "tools/host/host.h"
#include "tools/host/instance.h"
#include "tools/host/plugin.h"

namespace velumbra::host::testing {

inline const char* const gain_id = "org.velumbra.test.gain";
inline const char* const misuse_id = "org.velumbra.test.misuse";

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { start({}); }

  void start(HostOptions options) {
    plugin = nullptr;
    host.reset();
    options.trace = true;
    auto created = Host::create(options);
    ASSERT_TRUE(created) << created.error().message();
    host = std::move(*created);
    auto loaded = host->load_plugin(VELUMBRA_TEST_BUNDLE, gain_id);
    ASSERT_TRUE(loaded) << loaded.error().message();
    plugin = *loaded;
  }

  std::unique_ptr<Instance> make_instance(InstanceOptions options = {}) {
    auto instance = plugin->create_instance(kOfxImageEffectContextFilter, options);
    EXPECT_TRUE(instance) << instance.error().message();
    return instance ? std::move(*instance) : nullptr;
  }

  // Every refusal as text, so a failing expectation shows what the plug-in did.
  std::string misuse_text() const {
    std::string text;
    for (const auto& misuse : host->misuse()) text += to_string(misuse) + "\n";
    return text;
  }

  bool called(const std::string& function, const std::string& name) const {
    auto calls = host->calls();
    return std::any_of(calls.begin(), calls.end(),
                       [&](const Call& call) { return call.function == function && call.name == name; });
  }

  void TearDown() override {
    // The instances of a test go before its host; no plug-in of these tests may break a rule unless the
    // test says so.
    if (expect_clean) {
      EXPECT_TRUE(host->misuse().empty()) << misuse_text();
    }
  }

  std::unique_ptr<Host> host;
  Plugin* plugin = nullptr;
  bool expect_clean = true;
};

// A picture whose pixels all differ: red rises along x, green along y, blue is fixed, alpha varies.
inline Frame gradient(int width, int height) {
  Frame frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float* p = frame.at(x, y);
      p[0] = float(x) / width;
      p[1] = float(y) / height;
      p[2] = 0.25f;
      p[3] = 0.5f + 0.5f * float(x + y) / (width + height);
    }
  return frame;
}

}  // namespace velumbra::host::testing
