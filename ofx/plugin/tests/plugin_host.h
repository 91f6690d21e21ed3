#pragma once
// The shipped bundle loaded once per test process by the project's strict host, with a private
// storage folder and no LUT key. Every test starts with empty records and ends with no misuse.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/host/host.h"
#include "tools/host/instance.h"
#include "tools/host/plugin.h"
#include "ofxParam.h"

namespace velumbra::ofx::testing {

using host::Frame;
using host::RenderMode;

inline const char* const effect_id = "org.velumbra.grain.v4";

// The standard the host acts on: the suites are built once for each (see CMakeLists.txt).
#ifndef VELUMBRA_TEST_HOST_STANDARD
#define VELUMBRA_TEST_HOST_STANDARD extended
#endif
inline constexpr host::Standard host_standard = host::Standard::VELUMBRA_TEST_HOST_STANDARD;
// A plain 1.4 host has no OpenCL render extension: frames come as CPU images only.
inline bool host_renders_opencl() { return host_standard != host::Standard::plain_1_4; }

class PluginHostTest : public ::testing::Test {
 protected:
  // The test process's own XDG_DATA_HOME: the plug-in's per-user folder is storage_root()/effect_id.
  static std::filesystem::path storage_root() {
    return std::filesystem::temp_directory_path() / ("velumbra_plugin_test_" + std::to_string(getpid()));
  }
  static void start(const char* bundle, host::HostOptions options = {}) {
    const auto storage = storage_root();
    std::filesystem::create_directories(storage);
    setenv("XDG_DATA_HOME", storage.c_str(), 1);
    unsetenv("VELUMBRA_LUT_KEY");
    options.standard = host_standard;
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

  // User edits, each of which the parameter must accept.
  static void set(host::Instance& instance, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [name, value] : values) {
      Error error = instance.set_param_text(name, value);
      ASSERT_FALSE(error) << name << "=" << value << ": " << error.message();
    }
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

// What a host must see of one declared parameter.
struct ParamExpectation {
  const char* name;
  const char* type;
  // Label, short label and long label; a null hint or label is not checked (the page's).
  std::array<const char*, 3> labels;
  const char* hint;
  std::optional<double> default_value;
  std::optional<std::pair<double, double>> range;
  std::optional<double> increment;
  bool secret = false;
};

inline std::array<const char*, 3> same(const char* label) { return {label, label, label}; }

inline void expect_param(const host::Param& param, const ParamExpectation& e) {
  const host::PropertySet& props = param.props();
  EXPECT_EQ(param.name(), e.name);
  EXPECT_EQ(param.type(), e.type);
  const char* const label_names[] = {kOfxPropLabel, kOfxPropShortLabel, kOfxPropLongLabel};
  for (size_t l = 0; l < 3; ++l)
    if (e.labels[l]) {
      EXPECT_EQ(props.get_string(label_names[l]), e.labels[l]) << label_names[l];
    }
  if (e.hint) {
    EXPECT_EQ(props.get_string(kOfxParamPropHint), e.hint);
  }
  EXPECT_EQ(props.get_int(kOfxParamPropSecret) != 0, e.secret);
  if (e.default_value) {
    EXPECT_NEAR(param.default_value().numbers[0], *e.default_value, 1e-6);
  }
  // Bounds exactly as written: a user who types the end of a range must be able to set it.
  if (e.range) {
    EXPECT_EQ(props.get_double(kOfxParamPropMin), e.range->first);
    EXPECT_EQ(props.get_double(kOfxParamPropMax), e.range->second);
    EXPECT_EQ(props.get_double(kOfxParamPropDisplayMin), e.range->first);
    EXPECT_EQ(props.get_double(kOfxParamPropDisplayMax), e.range->second);
  }
  if (e.increment) {
    EXPECT_EQ(props.get_double(kOfxParamPropIncrement), *e.increment);
  }
  if (param.type() == kOfxParamTypeDouble) {
    EXPECT_EQ(props.get_string(kOfxParamPropDoubleType), kOfxParamDoubleTypeScale);
    EXPECT_EQ(props.get_int(kOfxParamPropEvaluateOnChange), 1);
  }
}

}  // namespace velumbra::ofx::testing
