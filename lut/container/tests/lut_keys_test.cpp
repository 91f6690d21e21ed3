#include "lut/container/lut_keys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/file.h"

namespace velumbra {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

const char* const kVariables[] = {"VELUMBRA_LUT_KEY", "VELUMBRA_LUT_IV", "VELUMBRA_LUT_FALLBACK_KEY",
                                  "XDG_DATA_HOME", "HOME"};
const std::string kAppId = "org.example.grain.v4";
const std::string kKeyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// Each test gets its own data home and a clean environment, restored afterwards.
class LutKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    data_home_ = fs::temp_directory_path() / ("lut_keys_test_" + std::to_string(::getpid()));
    fs::remove_all(data_home_);
    fs::create_directories(data_home_ / kAppId);
    ::setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    fs::remove_all(data_home_);
  }
  void write_keys_file(const std::string& text, mode_t mode) {
    const fs::path path = data_home_ / kAppId / "keys.json";
    std::ofstream(path) << text;
    ::chmod(path.c_str(), mode);
  }

  fs::path data_home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(LutKeysTest, StorageFolderFollowsXdgDataHomeElseHome) {
  EXPECT_EQ(lut_keys::storage_dir(kAppId).value(), data_home_.string() + "/" + kAppId);
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(lut_keys::storage_dir(kAppId).value(), "/home/someone/.local/share/" + kAppId);
  // The keys are looked for in the preference store's folder, never below the working folder.
  ::setenv("HOME", "relative/home", 1);
  EXPECT_EQ(lut_keys::storage_dir(kAppId).value(),
            platform::user_account().home + "/.local/share/" + kAppId);
  ::setenv("XDG_DATA_HOME", "/srv/data/", 1);
  EXPECT_EQ(lut_keys::storage_dir(kAppId).value(), "/srv/data/" + kAppId);
  for (const char* bad : {"", "..", "a/b"}) {
    EXPECT_EQ(lut_keys::storage_dir(bad).error().value(), 505) << bad;
  }
}

TEST_F(LutKeysTest, EnvironmentWinsOverKeysFilePerValue) {
  write_keys_file(R"({"key": "ff", "iv": "a0a1a2a3a4a5a6a7", "fallback_key": "F0F1F2F3F4F5F6F7"})", 0600);
  ::setenv("VELUMBRA_LUT_KEY", kKeyHex.c_str(), 1);
  const LutKeys keys = lut_keys::read(kAppId).value();
  EXPECT_EQ(keys.key.size(), 32u);
  EXPECT_EQ(keys.key[31], 0x1f);
  EXPECT_EQ(keys.iv, (std::vector<uint8_t>{0xa0, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7}));
  EXPECT_EQ(keys.fallback_key.front(), 0xf0);
}

TEST_F(LutKeysTest, NothingConfiguredLeavesValuesEmptyAndUseFailsClearly) {
  const LutKeys keys = lut_keys::read(kAppId).value();
  EXPECT_TRUE(keys.key.empty() && keys.iv.empty() && keys.fallback_key.empty());

  lut_keys::install(keys);
  const auto iv = lut_keys::require_iv();
  ASSERT_FALSE(iv.has_value());
  EXPECT_EQ(iv.error().value(), 505);
  EXPECT_THAT(iv.error().message(), HasSubstr("VELUMBRA_LUT_IV"));
  EXPECT_THAT(lut_keys::require_fallback_key().error().message(), HasSubstr("\"fallback_key\" in keys.json"));
}

TEST_F(LutKeysTest, BadSettingsAreRefusedWithoutShowingThem) {
  struct Case {
    const char* variable;
    const char* value;
  };
  for (const Case c : {Case{"VELUMBRA_LUT_KEY", "00112233"}, Case{"VELUMBRA_LUT_IV", "zz01020304050607"},
                       Case{"VELUMBRA_LUT_FALLBACK_KEY", ""}}) {
    SCOPED_TRACE(c.variable);
    ::setenv(c.variable, c.value, 1);
    const auto keys = lut_keys::read(kAppId);
    ASSERT_FALSE(keys.has_value());
    EXPECT_EQ(keys.error().value(), 504);
    EXPECT_THAT(keys.error().message(), HasSubstr(c.variable));
    if (*c.value) {
      EXPECT_THAT(keys.error().message(), Not(HasSubstr(c.value)));
    }
    ::unsetenv(c.variable);
  }
}

TEST_F(LutKeysTest, KeysFileMustBePrivateAndWellFormed) {
  write_keys_file(R"({"iv": "a0a1a2a3a4a5a6a7"})", 0644);
  auto keys = lut_keys::read(kAppId);
  ASSERT_FALSE(keys.has_value());
  EXPECT_EQ(keys.error().value(), 505);
  EXPECT_THAT(keys.error().message(), HasSubstr("mode 0600"));

  write_keys_file("not json", 0600);
  EXPECT_EQ(lut_keys::read(kAppId).error().value(), 504);
  write_keys_file(R"({"iv": 12})", 0600);
  EXPECT_THAT(lut_keys::read(kAppId).error().message(), HasSubstr("\"iv\" of keys.json"));
}

TEST_F(LutKeysTest, LoadInstallsOnlyWhatItCouldRead) {
  ::setenv("VELUMBRA_LUT_IV", "0001020304050607", 1);
  ASSERT_FALSE(lut_keys::load(kAppId));
  EXPECT_EQ(lut_keys::require_iv().value().back(), 0x07);

  ::setenv("VELUMBRA_LUT_IV", "bad", 1);
  EXPECT_TRUE(lut_keys::load(kAppId));
  EXPECT_EQ(lut_keys::require_iv().value().back(), 0x07);
}

}  // namespace
}  // namespace velumbra
