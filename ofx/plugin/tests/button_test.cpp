// The buttons that start the external applications, pressed through the project's host on bundles
// whose Contents/apps holds stand-ins (or nothing): the exact command lines, the private preset
// the LUT generator is handed, one error message and no launch whenever something is in the way,
// and renders that go on while an application is open.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/file_text.h"
#include "core/tests/temp_dir.h"
#include "engine/defaults.h"
#include "engine/state.h"
#include "ofx/plugin/tests/context_host.h"
#include "ofxMessage.h"
#include "platform/user.h"
#include "platform/user_preset_resolver.h"
#include "profiles/testing/catalogue_fixture.h"

namespace velumbra::ofx::testing {
namespace {

namespace fs = std::filesystem;

// The suites take these pointers by address as template arguments, since a string literal cannot
// be one itself. They must therefore stay variables with static storage.
constexpr const char* buttons_bundle = VELUMBRA_BUTTONS_BUNDLE;
constexpr const char* no_apps_bundle = VELUMBRA_NO_APPS_BUNDLE;
constexpr const char* generator = "VelumbraLutGenerator";
constexpr const char* fetcher = "VelumbraProfileFetcher";

// A suite over one bundle whose storage folder is a catalogue fixture, holding the default film
// stock when `WithFilm`; the stand-ins record their arguments in a folder of each test's own.
template <const char* const* Bundle, bool WithFilm>
class ButtonHostTest : public PluginHostTest {
 protected:
  // The catalogue is filled and linked in as the storage folder before start runs, so the bundle
  // finds it there from the outset. Without WithFilm the default stock is left out, which is what
  // makes an export fail in ButtonWithoutFilmTest.
  static void SetUpTestSuite() {
    catalogue_ = std::make_unique<velumbra::testing::CatalogueFixture>();
    if (WithFilm) catalogue_->add_film(catalogue_->film_profile(Defaults::default_profile_id));
    fs::create_directories(storage_root());
    // A link left at this path would make the creation of the new one fail. remove_all does not
    // follow a link, so the folder it points to keeps its contents.
    fs::remove_all(storage());
    fs::create_directory_symlink(catalogue_->dir(), storage());
    start(*Bundle);
  }
  // The base class finishes first, while the storage folder still exists. Then the link goes, and
  // the catalogue behind it last; being static, it would otherwise live until the process exits.
  static void TearDownTestSuite() {
    PluginHostTest::TearDownTestSuite();
    std::error_code ignored;
    fs::remove_all(storage_root(), ignored);
    catalogue_.reset();
  }
  void SetUp() override {
    PluginHostTest::SetUp();
    std::error_code ignored;
    // The presets folder lies in the catalogue that the whole suite shares, reached through the
    // storage link. Tests that count its files or plant something at its path need it absent at
    // the start.
    fs::remove_all(presets(), ignored);  // left by an earlier test of the same process
    // The fixture object, and records_ with it, is new for each test, so the variable has to be
    // pointed at the new folder every time.
    setenv("VELUMBRA_STUB_RECORD", records_.path().c_str(), 1);
  }
  void TearDown() override {
    // Single tests set the last two variables. Clearing them here also covers a test that an
    // ASSERT ended early, so none of them reaches the next test of the process.
    for (const char* name : {"VELUMBRA_STUB_RECORD", "VELUMBRA_STUB_RELEASE", "VELUMBRA_STUB_ADD_FILM"}) unsetenv(name);
    PluginHostTest::TearDown();
  }

  static fs::path storage() { return storage_root() / effect_id; }
  static fs::path presets() { return storage() / "presets"; }

  // Tests also take the mere existence of this file as the sign that the application was started.
  fs::path record_of(const char* application) const { return records_.path() / (std::string(application) + ".args"); }
  // The command line the stand-in was last started with; empty when it was not started.
  std::vector<std::string> arguments_of(const char* application) const {
    std::vector<std::string> arguments;
    std::istringstream in(velumbra::testing::file_text(record_of(application)));
    // The record ends each argument with a NUL, so spaces and line breaks inside an argument
    // survive. The text "-c", NUL, "x", NUL gives two entries; the last NUL adds no empty third
    // one.
    for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
    return arguments;
  }
  // Presses the button, expecting the host's call to succeed.
  void press(host::Instance& instance, const std::string& button) {
    // Success here means only that the host's call reported no error. A refused launch still
    // passes and shows up in errors() instead. A failed ASSERT leaves this helper alone, and the
    // calling test goes on.
    Error error = instance.press_button(button);
    ASSERT_FALSE(error) << button << ": " << error.message();
  }
  // The texts of the error messages since the test (or the last clear_records) began.
  std::vector<std::string> errors() const {
    std::vector<std::string> texts;
    for (const auto& message : host_->messages())
      if (message.type == kOfxMessageError) texts.push_back(message.text);
    return texts;
  }
  // The film profile context gives the state its film stock; without one (a build that lacks it)
  // every export is refused, since the preset must name a stock of the catalogue.
  static bool has_film_context(host::Instance& instance) { return instance.effect().params().find("profileList"); }
  // Whether the film profile list offers a stock of that caption.
  static bool lists_film(host::Instance& instance, const std::string& caption) {
    // The list is dereferenced unchecked, so call this only once has_film_context has returned
    // true. The options are read anew on each call, which lets a test compare the list before and
    // after a press.
    const auto options = instance.effect().params().find("profileList")->props().get_strings(kOfxParamPropChoiceOption);
    return std::find(options.begin(), options.end(), caption) != options.end();
  }

  static std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code missing;
    // With an error code a folder that does not exist gives an empty range instead of an
    // exception, so "no folder" and "empty folder" both return no files. The order of the entries
    // is unspecified.
    for (const auto& entry : fs::directory_iterator(folder, missing)) files.push_back(entry.path());
    return files;
  }

  // Static because the suite-level functions use it. Each instantiation of the template has its
  // own, so the suites with and without a film do not share a catalogue.
  static inline std::unique_ptr<velumbra::testing::CatalogueFixture> catalogue_;
  velumbra::testing::TempDir records_;
};

using ButtonTest = ButtonHostTest<&buttons_bundle, true>;
using ButtonWithoutFilmTest = ButtonHostTest<&buttons_bundle, false>;
using ButtonWithoutApplicationsTest = ButtonHostTest<&no_apps_bundle, true>;

TEST_F(ButtonTest, ExportHandsTheGeneratorItsTenArguments) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  if (!has_film_context(*instance)) GTEST_SKIP() << "the film profile context is not part of this build";
  // The clock is read on both sides of the press, so the seconds in the preset's name can be
  // checked against a range rather than one exact value.
  const std::time_t before = std::time(nullptr);
  press(*instance, "exportButton");
  const std::time_t after = std::time(nullptr);
  EXPECT_EQ(messages(), "");

  const std::vector<std::string> arguments = arguments_of(generator);
  // This has to stop the test on a short command line, because arguments[9] is read below. That
  // last argument is copied into the expected list, as its name cannot be known beforehand, and is
  // then checked on its own.
  ASSERT_EQ(arguments.size(), 10u);
  const std::string bundle = buttons_bundle;
  const std::vector<std::string> expected = {
      "-c", effect_id, "--title", "Velumbra LUT Generator", "--gpu-lib-path", bundle + "/Contents/Resources/default.cl",
      "--installation-path", bundle, "--profile-state-file", arguments[9]};
  EXPECT_EQ(arguments, expected);

  std::smatch parts;
  // The group captures the seconds: "org.velumbra.grain.v4_1234567890_ab12cd34.vlpreset" matches
  // with parts[1] equal to "1234567890". The whole name must match, so a longer suffix or an
  // upper-case letter in it fails.
  const std::regex name(R"(org\.velumbra\.grain\.v4_(\d+)_[a-z0-9]{8}\.vlpreset)");
  // Kept in a variable because the match results point into this string, and parts[1] is read
  // after the match.
  const std::string file_name = fs::path(arguments[9]).filename().string();
  ASSERT_TRUE(std::regex_match(file_name, parts, name)) << arguments[9];
  EXPECT_EQ(fs::path(arguments[9]).parent_path(), presets());
  const std::time_t seconds = std::stoll(parts[1].str());
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
}

TEST_F(ButtonTest, ThePresetIsPrivateAndRestoresToTheInstancesState) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  if (!has_film_context(*instance)) GTEST_SKIP() << "the film profile context is not part of this build";
  set(*instance, {{"sizeSelector", "Small (17x17x17)"}, {"exportDisableInputTransform", "true"}, {"grainAmount", "60"}});
  press(*instance, "exportButton");
  // Calling back() on an empty vector is undefined, so the size is asserted first.
  ASSERT_EQ(arguments_of(generator).size(), 10u);
  const std::string preset = arguments_of(generator).back();

  struct stat file{}, folder{};
  // lstat describes the path itself, so a symbolic link here would fail the regular-file check
  // instead of passing on behalf of its target.
  ASSERT_EQ(::lstat(preset.c_str(), &file), 0) << preset;
  EXPECT_TRUE(S_ISREG(file.st_mode));
  // The mask drops the file-type bits and leaves the permissions: 0600 lets only the owner read
  // and write. The link count of 1 shows that the file has no second name elsewhere.
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(file.st_nlink, 1u);
  ASSERT_EQ(::lstat(presets().c_str(), &folder), 0);
  EXPECT_TRUE(S_ISDIR(folder.st_mode));
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  const platform::User user(effect_id, platform::UserHolder::camera_profiles_read_only |
                                           platform::UserHolder::film_profiles_read_only);
  // The preset is read into a fresh State, so the values checked below come from the file and not
  // from the instance.
  State restored;
  std::ifstream in(preset);
  const Error error = restored.restore(in, platform::UserPresetResolver(user));
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(restored.export_options.options.resolution, CLutCubeOutput::Options::small);
  // The sense is inverted: the parameter disables the input transform, so setting it to "true"
  // must restore as enabled.input being false.
  EXPECT_FALSE(restored.export_options.enabled.input);
  EXPECT_EQ(restored.grain.amount.value, 60.0f);
  EXPECT_EQ(restored.film.profile.get_id(), Defaults::default_profile_id);
}

TEST_F(ButtonTest, TwoPressesInOneSecondWriteTwoPresets) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  if (!has_film_context(*instance)) GTEST_SKIP() << "the film profile context is not part of this build";
  std::vector<std::string> written;
  for (int i = 0; i < 2; ++i) {
    press(*instance, "exportButton");
    ASSERT_EQ(arguments_of(generator).size(), 10u);
    written.push_back(arguments_of(generator).back());
  }
  EXPECT_NE(written[0], written[1]);
  for (const auto& preset : written) EXPECT_NE(velumbra::testing::file_text(preset), "") << preset;
  EXPECT_EQ(files_in(presets()).size(), 2u);
  EXPECT_EQ(messages(), "");
}

TEST_F(ButtonTest, AnythingInThePresetsFoldersPlaceIsLeftAloneAndNothingLaunches) {
  velumbra::testing::TempDir elsewhere;
  const fs::path planted_file = elsewhere.path() / "planted";
  std::ofstream(planted_file) << "planted";
  const struct {
    const char* what;
    // The lambdas capture nothing and so convert to plain function pointers; the two folders are
    // handed in as arguments.
    void (*plant)(const fs::path& at, const fs::path& elsewhere);
  } cases[] = {
      {"a link to another folder", [](const fs::path& at, const fs::path& to) { fs::create_directory_symlink(to, at); }},
      {"a link to a file", [](const fs::path& at, const fs::path& to) { fs::create_symlink(to / "planted", at); }},
      {"a file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "a file"; }},
  };
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case expects exactly one error, so messages from the case before must not be counted.
    host_->clear_records();
    c.plant(presets(), elsewhere.path());
    press(*instance, "exportButton");

    const std::vector<std::string> texts = errors();
    ASSERT_EQ(texts.size(), 1u) << messages();
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this prefix.
    EXPECT_EQ(texts[0].rfind("Lut generator: ", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find(presets().string()), std::string::npos) << texts[0];
    EXPECT_FALSE(fs::exists(record_of(generator))) << "the generator was started";
    // Had the preset been written through the folder link, a second file would show up here.
    EXPECT_EQ(files_in(elsewhere.path()), std::vector<fs::path>{planted_file});
    EXPECT_EQ(velumbra::testing::file_text(planted_file), "planted");
    // This frees the path for the next case. For the two link cases it removes the link and not
    // its target, so the planted file is still there to be checked again.
    fs::remove(presets());
  }
}

TEST_F(ButtonTest, EveryDownloadButtonHandsTheFetcherItsFourArguments) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  int pressed = 0;
  for (const char* button : {"updateButton", "filmDownloadButton", "cameraDownloadButton"}) {
    if (!instance->effect().params().find(button)) continue;  // the profile contexts, when built
    SCOPED_TRACE(button);
    // Without this, the record of the button before would satisfy the check even if this press had
    // started nothing, since the expected arguments are the same for every button.
    fs::remove(record_of(fetcher));
    press(*instance, button);
    EXPECT_EQ(arguments_of(fetcher), (std::vector<std::string>{"-c", effect_id, "-t", "Velumbra Grain"}));
    ++pressed;
  }
  // Buttons that the build lacks are skipped above, so this keeps the test from passing with no
  // press at all. The button bundles declare "updateButton" themselves, so one is present even
  // without the profile contexts.
  EXPECT_GE(pressed, 1);
  EXPECT_EQ(messages(), "");
}

TEST_F(ButtonTest, AFilmTheFetcherAddsIsInTheCatalogueAfterThePress) {
  setenv("VELUMBRA_STUB_ADD_FILM", "fetched-film", 1);
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  ASSERT_FALSE(catalogue_->film_storage()->get_by_id("fetched-film", -1));
  // The call lasts until the application exits, so the catalogue can be read straight afterwards
  // with no waiting.
  press(*instance, "updateButton");
  EXPECT_EQ(messages(), "");
  const auto film = catalogue_->film_storage()->get_by_id("fetched-film", -1);
  ASSERT_TRUE(film) << film.error().message();
  EXPECT_EQ(film->caption, "fetched-film caption");
}

TEST_F(ButtonTest, AFilmTheFetcherAddsIsListedAfterThePress) {
  setenv("VELUMBRA_STUB_ADD_FILM", "fetched-film", 1);
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  if (!has_film_context(*instance)) GTEST_SKIP() << "the film profile context is not part of this build";
  ASSERT_FALSE(lists_film(*instance, "fetched-film caption"));
  press(*instance, "filmDownloadButton");
  EXPECT_TRUE(lists_film(*instance, "fetched-film caption"));
  EXPECT_EQ(messages(), "");
}

TEST_F(ButtonTest, FramesRenderWhileAnApplicationIsOpen) {
  const struct {
    const char* button;
    const char* application;
  } cases[] = {{"exportButton", generator}, {"updateButton", fetcher}};
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  set(*instance, {{"grainEnabled", "false"}});
  const Frame source = gradient(64, 36);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    if (c.application == generator && !has_film_context(*instance)) continue;  // refused without one
    // Each case has a release file of its own; a shared one would still exist from the first case
    // and let the second application exit at once.
    const fs::path release = records_.path() / (std::string("release-") + c.button);
    setenv("VELUMBRA_STUB_RELEASE", release.c_str(), 1);
    // The flag is atomic because this thread polls it while the other one sets it. The plain Error
    // beside it is read only after join.
    std::atomic<bool> returned = false;
    Error pressed;
    std::thread presser([&] {
      pressed = instance->press_button(c.button);
      returned = true;
    });
    // The stand-in writes its arguments once it runs, then waits for the release file.
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // The wait ends when the record appears, when the press returns early, or after a minute, so
    // an application that never starts cannot hang the loop.
    while (!fs::exists(record_of(c.application)) && !returned && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool running = fs::exists(record_of(c.application)) && !returned;
    if (running) {
      for (RenderMode mode : render_modes()) {
        // Failures in this stretch must be EXPECTs: an ASSERT would return while the thread is
        // still joinable, and destroying such a thread terminates the process.
        auto frame = instance->render(source, {0, mode});
        EXPECT_TRUE(frame) << frame.error().message() << messages();
      }
      EXPECT_FALSE(returned) << "the host's call returned before the application exited";
    }
    std::ofstream(release) << "exit";
    presser.join();
    ASSERT_TRUE(running) << "the application did not start";
    EXPECT_FALSE(pressed) << pressed.message();
    EXPECT_EQ(messages(), "");
  }
}

// No skip is needed when the film profile context is absent, because the export is refused then as
// well.
TEST_F(ButtonWithoutFilmTest, AStateWhoseFilmIsNotInTheCatalogueLaunchesNothing) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  press(*instance, "exportButton");
  const std::vector<std::string> texts = errors();
  ASSERT_EQ(texts.size(), 1u) << messages();
  // The check stops at the slash after the folder, since the preset's file name differs from press
  // to press.
  EXPECT_EQ(texts[0].rfind("Lut generator: preset " + presets().string() + "/", 0), 0u) << texts[0];
  EXPECT_FALSE(fs::exists(record_of(generator))) << "the generator was started";
  EXPECT_EQ(files_in(presets()), std::vector<fs::path>{}) << "a preset was left behind";
}

TEST_F(ButtonWithoutApplicationsTest, AMissingApplicationGivesOneMessageAndWritesNothing) {
  const struct {
    const char* button;
    const char* prefix;
    const char* application;
  } cases[] = {{"exportButton", "Lut generator: ", generator}, {"updateButton", "Profile fetcher: ", fetcher}};
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    host_->clear_records();
    press(*instance, c.button);
    const std::vector<std::string> texts = errors();
    ASSERT_EQ(texts.size(), 1u) << messages();
    const std::string bundle = std::string(no_apps_bundle) + "/Contents/apps/" + c.application;
    // The parentheses build a std::string first, to which the plain character prefix can then be
    // added. For "updateButton" the text starts "Profile fetcher: application bundle " and goes on
    // with the path ending in VelumbraProfileFetcher.
    EXPECT_EQ(texts[0], c.prefix + ("application bundle " + bundle + " is missing or cannot be read"));
  }
  // The folder itself must be absent, not just empty, so the application has to be looked for
  // before anything is prepared for the preset.
  EXPECT_FALSE(fs::exists(presets())) << "a preset was written for an application that is not there";
}

TEST_F(ButtonWithoutApplicationsTest, TheListsAreRefreshedAfterAFetcherThatIsNotThere) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  if (!has_film_context(*instance)) GTEST_SKIP() << "the film profile context is not part of this build";
  catalogue_->add_film(catalogue_->film_profile("added-meanwhile"));  // by another application
  // Adding a film to the catalogue does not change the list by itself, so its appearance after the
  // press is the work of the press.
  ASSERT_FALSE(lists_film(*instance, "added-meanwhile caption"));
  press(*instance, "updateButton");
  // The launch fails with its one message and the list is still refreshed, so the refresh must not
  // depend on the fetcher having run.
  EXPECT_EQ(errors().size(), 1u) << messages();
  EXPECT_TRUE(lists_film(*instance, "added-meanwhile caption"));
}

}  // namespace
}  // namespace velumbra::ofx::testing
