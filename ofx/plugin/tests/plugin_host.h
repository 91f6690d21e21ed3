#pragma once
// The shipped bundle loaded once per test process by the project's strict host, with a private
// storage folder and no LUT key. Every test starts with empty records and ends with no misuse.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tools/host/host.h"
#include "tools/host/instance.h"
#include "tools/host/plugin.h"

namespace velumbra::ofx::testing {

using host::Frame;
using host::RenderMode;

inline const char* const effect_id = "org.velumbra.grain.v4";

class PluginHostTest : public ::testing::Test {
 protected:
  static void start(const char* bundle, host::HostOptions options = {}) {
    const auto storage = std::filesystem::temp_directory_path() / ("velumbra_plugin_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(storage);
    setenv("XDG_DATA_HOME", storage.c_str(), 1);
    unsetenv("VELUMBRA_LUT_KEY");
    auto created = host::Host::create(options);
    ASSERT_TRUE(created) << created.error().message();
    host_ = std::move(*created);
    auto loaded = host_->load_plugin(bundle, effect_id);
    ASSERT_TRUE(loaded) << loaded.error().message();
    plugin_ = *loaded;
  }
  static void TearDownTestSuite() {
    plugin_ = nullptr;
    host_.reset();
  }

  void SetUp() override {
    ASSERT_TRUE(host_);
    host_->clear_records();
  }
  void TearDown() override {
    std::string text;
    for (const auto& misuse : host_->misuse()) text += to_string(misuse) + "\n";
    EXPECT_TRUE(text.empty()) << text;
  }

  std::unique_ptr<host::Instance> make_instance() {
    auto instance = plugin_->create_instance(kOfxImageEffectContextFilter);
    EXPECT_TRUE(instance) << instance.error().message();
    return instance ? std::move(*instance) : nullptr;
  }

  // The messages since the test began, one "type: text" line each.
  std::string messages() const {
    std::string text;
    for (const auto& message : host_->messages()) text += message.type + ": " + message.text + "\n";
    return text;
  }

  static inline std::unique_ptr<host::Host> host_;
  static inline host::Plugin* plugin_ = nullptr;
};

// A frame of one grey level everywhere.
inline Frame flat(int width, int height, float level) {
  Frame frame(width, height);
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = (i % 4 == 3) ? 1.0f : level;
  return frame;
}

// A picture whose pixels all differ, alpha included.
inline Frame gradient(int width, int height) {
  Frame frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float* p = frame.at(x, y);
      p[0] = float(x) / width;
      p[1] = float(y) / height;
      p[2] = 0.25f + 0.5f * float((x * 7 + y * 3) % 11) / 11.0f;
      p[3] = 0.5f + 0.5f * float(x + y) / float(width + height);
    }
  return frame;
}

}  // namespace velumbra::ofx::testing
