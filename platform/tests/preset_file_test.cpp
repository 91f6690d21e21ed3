// The LUT generator's preset files for a real user: new and private in the storage folder's
// "presets" folder, one per export, holding the state; nothing left when the state cannot be stored.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/state.h"
#include "platform/preset_file.h"
#include "platform/user.h"
#include "platform/user_preset_resolver.h"
#include "profiles/testing/catalogue_fixture.h"

namespace velumbra::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* film_id = "kodak-vision3-250d";

class PresetFileTest : public ::testing::Test {
 protected:
  PresetFileTest() {
    fixture_.add_film(fixture_.film_profile(film_id));
    const fs::path dir = fixture_.dir();
    // User opens its databases while it is constructed, so the variable has to point at the parent
    // of the fixture's folder first. That folder's own name then serves as the app id, which makes
    // the fixture folder the user's storage folder.
    setenv("XDG_DATA_HOME", dir.parent_path().c_str(), 1);
    user_ = std::make_unique<User>(dir.filename().string(), UserHolder::camera_profiles_read_only |
                                                                 UserHolder::film_profiles_read_only);
  }
  ~PresetFileTest() override { unsetenv("XDG_DATA_HOME"); }

  fs::path presets() const { return fs::path(fixture_.dir()) / "presets"; }

  testing::CatalogueFixture fixture_;
  // Declared after fixture_, so the user is destroyed before the fixture that provides its storage
  // folder.
  std::unique_ptr<User> user_;
};

// Permission bits of the entry itself: lstat does not follow a link, and the mask drops the file
// type but keeps the setuid, setgid and sticky bits, so a stray special bit fails the comparison
// too.
unsigned mode_of(const fs::path& path) {
  struct stat info{};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST_F(PresetFileTest, EachExportGetsANewPrivateFileThatRestoresToTheState) {
  State state;
  state.film.profile.set_id(film_id);
  state.grain.amount.value = 60;
  state.export_options.options.resolution = CLutCubeOutput::Options::small;

  // The two clock readings bracket both exports, so the seconds in each file name must lie between
  // them. The bounds are inclusive because all four moments can fall within one second.
  const std::time_t before = std::time(nullptr);
  auto first = write_preset_file(*user_, state);
  auto second = write_preset_file(*user_, state);
  const std::time_t after = std::time(nullptr);
  ASSERT_TRUE(first) << first.error().message();
  ASSERT_TRUE(second) << second.error().message();
  // When both exports fall in the same second, their names can differ only in the random-looking
  // suffix.
  EXPECT_NE(*first, *second);

  // The digits are the one capture group, so parts[1] below is the time in the name.
  const std::regex name(fs::path(fixture_.dir()).filename().string() + R"(_(\d+)_[a-z0-9]{8}\.vlpreset)");
  for (const std::string& path : {*first, *second}) {
    SCOPED_TRACE(path);
    std::smatch parts;
    const std::string file_name = fs::path(path).filename().string();
    ASSERT_TRUE(std::regex_match(file_name, parts, name));
    EXPECT_EQ(fs::path(path).parent_path(), presets());
    EXPECT_GE(std::stoll(parts[1].str()), before);
    EXPECT_LE(std::stoll(parts[1].str()), after);
    EXPECT_EQ(mode_of(path), 0600u);

    State restored;
    std::ifstream in(path);
    const Error error = restored.restore(in, UserPresetResolver(*user_));
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(restored.film.profile.get_id(), film_id);
    EXPECT_EQ(restored.grain.amount.value, 60.0f);
    EXPECT_EQ(restored.export_options.options.resolution, CLutCubeOutput::Options::small);
  }
  EXPECT_EQ(mode_of(presets()), 0700u);
}

TEST_F(PresetFileTest, AStateThatCannotBeStoredLeavesNoFile) {
  State state;
  state.film.profile.set_id("not-in-the-catalogue");
  auto written = write_preset_file(*user_, state);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().value(), 502);
  const std::string message = written.error().message();
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // starts-with check.
  EXPECT_EQ(message.rfind("preset " + presets().string() + "/", 0), 0u) << message;
  EXPECT_NE(message.find("Film profile has not been found"), std::string::npos) << message;
  // is_empty throws for a path that does not exist, so this also shows that the folder itself was
  // made and stays behind.
  EXPECT_TRUE(fs::is_empty(presets()));
}

}  // namespace
}  // namespace velumbra::platform
