/*
 * Checks how a User turns its access mask and app id into read-only stores and paths. Each test
 * points XDG_DATA_HOME at a fresh temporary folder before making a user, so the storage folder is
 * that folder plus the app id. One test runs through mask values and looks at both profile
 * databases and the preference store; the other compares the folder and container paths with fixed
 * strings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/tests/temp_dir.h"
#include "platform/user.h"
#include "profiles/camera/profile_storage.h"
#include "profiles/film/profile_storage.h"

namespace velumbra::platform {
namespace {

namespace fs = std::filesystem;

const std::string app_id = "org.example.grain.v4";

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_DATA_HOME", dir_.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }
  std::string storage_dir() const { return dir_.file(app_id); }

  testing::TempDir dir_;
};

TEST_F(UserTest, AccessMaskSelectsWhatIsReadOnly) {
  // The bits act independently: 2 blocks preference writes, 4 the camera database and 8 the film
  // database. So 12 (4 + 8) leaves preferences writable, 14 (2 + 4 + 8) blocks all three, and bit
  // 1 changes none of them.
  const struct {
    UserHolder::PermissionMask mask;
    bool preferences_writable;
    bool camera_read_only;
    bool film_read_only;
  } cases[] = {
      {0, true, false, false},  {1, true, false, false},  {2, false, false, false},
      {4, true, true, false},   {8, true, false, true},   {12, true, true, true},
      {14, false, true, true},
  };
  for (const auto& c : cases) {
    // Every row starts from an empty folder, so files left by the previous mask cannot affect it.
    // The folder has to exist before the user is made, since the constructor creates none.
    fs::remove_all(storage_dir());
    fs::create_directories(storage_dir());
    const auto user = std::make_shared<User>(app_id, c.mask);
    EXPECT_EQ(user->get_permission_mask(), c.mask);
    ASSERT_NE(user->get_camera_profile_storage(), nullptr);
    ASSERT_NE(user->get_film_profile_storage(), nullptr);
    EXPECT_EQ(user->get_camera_profile_storage()->is_read_only(), c.camera_read_only) << c.mask;
    EXPECT_EQ(user->get_film_profile_storage()->is_read_only(), c.film_read_only) << c.mask;
    const Error error = user->set_defaults(true, "k");
    // An Error converts to true when it holds a failure, so !error means the write was accepted.
    EXPECT_EQ(!error, c.preferences_writable) << c.mask << ": " << error.message();
    if (!c.preferences_writable) {
      EXPECT_EQ(error.message(), "Preference db is read only");
    }
  }
}

TEST_F(UserTest, FoldersAndLutPathsFollowTheStorageFolder) {
  const User user(app_id, 12);
  const std::string root = storage_dir();
  EXPECT_EQ(user.get_storage_dir(), root);
  EXPECT_EQ(user.get_camera_luts_dir(), root + "/LUTs/camera");
  EXPECT_EQ(user.get_camera_cache_dir(), root + "/LUTs/camera/cache");
  EXPECT_EQ(user.get_film_luts_dir(), root + "/LUTs/film");
  EXPECT_EQ(user.get_film_cache_dir(), root + "/LUTs/film/cache");
  // The film and camera paths of one id share the same number, and only the folder and the
  // extension differ. The literal digits pin the hash: a change to it would make existing
  // containers impossible to find.
  EXPECT_EQ(user.get_film_lut_path("kodak-vision3-250d"), root + "/LUTs/film/17268136525273362561.mlut");
  EXPECT_EQ(user.get_camera_lut_path("kodak-vision3-250d"),
            root + "/LUTs/camera/17268136525273362561.clut");
  // An empty id is not rejected; it hashes to a number like any other.
  EXPECT_EQ(user.get_camera_lut_path(""), root + "/LUTs/camera/11160318154034397263.clut");
  EXPECT_FALSE(fs::exists(root + "/LUTs")) << "the container creates no folder";
}

}  // namespace
}  // namespace velumbra::platform
