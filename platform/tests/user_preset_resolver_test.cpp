// The preset document written and read for a real user: profiles come from the user's databases,
// cache folders from the user's storage folder, input spaces from the input colour-space list.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "core/string_hash.h"
#include "engine/defaults.h"
#include "engine/input/stream_input.h"
#include "engine/state.h"
#include "platform/user.h"
#include "platform/user_preset_resolver.h"
#include "profiles/testing/catalogue_fixture.h"

namespace velumbra::platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* film_id = "kodak-vision3-250d";
constexpr const char* camera_id = "arri-logc";

// A user whose storage folder is a catalogue fixture holding one film and one camera profile.
class UserPresetResolverTest : public ::testing::Test {
 protected:
  UserPresetResolverTest() {
    // The records and the environment variable are set up before the user is made, because its
    // constructor opens both databases in the fixture's folder.
    fixture_.add_film(fixture_.film_profile(film_id))
        .add_camera(fixture_.camera_profile(camera_id, "arri", "arri-model", "arri-format"))
        .set_camera_references(testing::CatalogueFixture::references({"arri"}));
    const fs::path dir = fixture_.dir();
    setenv("XDG_DATA_HOME", dir.parent_path().c_str(), 1);
    user_ = std::make_unique<User>(dir.filename().string(), UserHolder::camera_profiles_read_only |
                                                                 UserHolder::film_profiles_read_only);
  }
  ~UserPresetResolverTest() override {
    unsetenv("XDG_DATA_HOME");
    // Camera support is a process-wide setting that one test switches off. Resetting it in the
    // destructor also covers a test that stopped early at a failed assertion.
    Defaults::set_camera_supported(true);
  }

  // A state on `space_id` naming the two profiles by id only: paths and cache folders unset.
  static State state_on(const std::string& space_id, const std::string& film, const std::string& camera) {
    State state;
    const processor::StreamInput inputs;
    // The id is turned into an index and then into the list's own entry, so the state carries the
    // complete space and not just its id.
    state.input.space = inputs.get_source_by_index(inputs.get_source_index_by_id(space_id));
    state.film.profile.set_id(film);
    state.input.camera.profile.set_id(camera);
    return state;
  }

  // Hands back whatever reached the stream even when storing fails, which lets the failure tests
  // check that not a single character was written.
  Error store(const State& state, std::string& text) const {
    std::ostringstream os;
    const Error error = state.store(os, UserPresetResolver(*user_));
    text = os.str();
    return error;
  }

  testing::CatalogueFixture fixture_;
  std::unique_ptr<User> user_;
};

TEST_F(UserPresetResolverTest, StoreWritesTheDatabaseRecordsAndTheUsersCacheFolders) {
  State state = state_on("camera", film_id, camera_id);
  state.film.profile.set_cache_dir("/elsewhere");  // replaced by the user's own folder
  std::string text;
  const Error error = store(state, text);
  ASSERT_FALSE(error) << error.message();

  const Json document = Json::parse(text);
  // state_on sets the profiles by id only, so the LUT path and the cache folder expected here have
  // to be filled in from the database record and the user while storing.
  const struct {
    const char* pointer;
    std::string id;
    std::string lut_path;
    std::string cache_dir;
  } profiles[] = {
      {"/state/film/profile", film_id, fixture_.film_lut_path(film_id), user_->get_film_cache_dir()},
      {"/state/input/camera/profile", camera_id, fixture_.camera_lut_path(camera_id),
       user_->get_camera_cache_dir()},
  };
  for (const auto& p : profiles) {
    // A pointer such as "/state/film/profile" descends one object per segment. A missing key makes
    // at() throw, which fails the test instead of yielding an empty value.
    const Json& profile = document.at(Json::json_pointer(p.pointer));
    EXPECT_EQ(profile.at("id"), p.id) << p.pointer;
    EXPECT_EQ(profile.at("id_hash").get<uint64_t>(), string_hash(p.id)) << p.pointer;
    EXPECT_EQ(profile.at("path_hash").get<uint64_t>(), string_hash(p.lut_path)) << p.pointer;
    EXPECT_EQ(profile.at("cache_dir_hash").get<uint64_t>(), string_hash(p.cache_dir)) << p.pointer;
  }
  // "space.id" is one key with a dot in it, not an "id" inside a "space" object.
  EXPECT_EQ(document.at("state").at("input").at("space.id"), "camera");
}

TEST_F(UserPresetResolverTest, StoreWritesNothingWhenAProfileIsMissing) {
  // The film rows use a space other than "camera", so only the film lookup can fail there. The
  // camera rows name a film that exists, so the error must come from the camera lookup. An empty
  // id and an unknown id give the same result.
  const struct {
    const char* space;
    const char* film;
    const char* camera;
    const char* message;
  } cases[] = {
      {"rec_709_g22", "", camera_id, "Film profile has not been found..."},  // never set
      {"rec_709_g22", "fuji-eterna", camera_id, "Film profile has not been found..."},
      {"camera", film_id, "red-ipp2", "Camera profile has not been found..."},
      {"camera", film_id, "", "Camera profile has not been found..."},
  };
  for (const auto& c : cases) {
    std::string text;
    const Error error = store(state_on(c.space, c.film, c.camera), text);
    EXPECT_EQ(error.value(), 502) << c.film << " / " << c.camera;
    // The message is compared whole: at this level it carries no prefix, while write_preset_file
    // puts the preset's path in front of it.
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(text, "");
  }
  // Off the camera entry the camera profile is not looked up at all.
  std::string text;
  // No camera record has the id "red-ipp2", yet storing succeeds because the space is not
  // "camera". The same id fails in the table above.
  EXPECT_FALSE(store(state_on("rec_2020_g22", film_id, "red-ipp2"), text));
}

TEST_F(UserPresetResolverTest, DatabaseFailuresComeBackUnchanged) {
  fs::remove(fixture_.film_db_path());
  // The user was constructed while the database was still intact, so the failure has to surface
  // during the lookup and not when the user is made.
  fs::create_directory(fixture_.film_db_path());  // a folder where the database file should be
  std::string text;
  const Error error = store(state_on("rec_709_g22", film_id, camera_id), text);
  // Code 400 keeps a database that cannot be read apart from a profile that is merely absent,
  // which gives 502.
  EXPECT_EQ(error.value(), 400) << error.message();
  EXPECT_EQ(text, "");
}

TEST_F(UserPresetResolverTest, RestoreMapsTheSavedSpaceThroughTheList) {
  std::string text;
  ASSERT_FALSE(store(state_on("rec_2020_g22", film_id, camera_id), text));
  const processor::StreamInput inputs;

  State restored;
  std::istringstream is(text);
  ASSERT_FALSE(restored.restore(is, UserPresetResolver(*user_)));
  // The expected values come from the list, where rec_2020_g22 is the entry at index 1, and not
  // from the saved text.
  const _VLBR_StreamSpace_& rec_2020 = inputs.get_source_by_index(1);
  EXPECT_EQ(restored.input.space.id, "rec_2020_g22");
  EXPECT_EQ(restored.input.space.name, rec_2020.name);
  EXPECT_EQ(restored.input.space.space_flag, rec_2020.space_flag);
  EXPECT_EQ(restored.input.space.function_is_identity, rec_2020.function_is_identity);
  // state_on left the path and the cache folder unset, so these values can only have come through
  // the resolver.
  EXPECT_EQ(restored.film.profile.get_path(), fixture_.film_lut_path(film_id));
  EXPECT_EQ(restored.film.profile.get_cache_dir(), user_->get_film_cache_dir());
}

TEST_F(UserPresetResolverTest, RestoreOfACameraInputWithoutCameraSupportGivesRec709) {
  std::string text;
  // Without camera support the camera database is never asked, so its loss changes nothing.
  ASSERT_FALSE(store(state_on("camera", film_id, camera_id), text));
  fs::remove(fixture_.camera_db_path());
  // Switched off only after storing, because writing a "camera" state looks up the camera profile
  // and needs both the support and the database. From here on the saved text asks for something
  // that this process no longer offers.
  Defaults::set_camera_supported(false);

  State restored;
  std::istringstream is(text);
  const Error error = restored.restore(is, UserPresetResolver(*user_));
  ASSERT_FALSE(error) << error.message();
  const _VLBR_StreamSpace_& rec_709 = processor::StreamInput().get_source_by_index(0);
  // The saved id was "camera". The restore succeeds all the same and falls back to the entry at
  // index 0 of the list.
  EXPECT_EQ(restored.input.space.id, "rec_709_g22");
  EXPECT_EQ(restored.input.space.type, 0);
  EXPECT_TRUE(restored.input.space.space_flag);
  EXPECT_TRUE(restored.input.space.function_is_identity);
  // With a tolerance of zero, "absdiff" accepts only matrices whose elements are all equal.
  EXPECT_TRUE(arma::approx_equal(restored.input.space.first_matrix, rec_709.first_matrix, "absdiff", 0.0f));
}

}  // namespace
}  // namespace velumbra::platform
