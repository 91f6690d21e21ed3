/*
 * Launches copies of a small probe program through the launcher and checks what reached it. The
 * fixture puts the output path in the environment, the probe writes its arguments and open
 * descriptors there, and the tests read them back. Tests that read this output launch with
 * open(true), so the probe has finished writing by then.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "core/tests/file_text.h"
#include "core/tests/temp_dir.h"
#include "platform/launcher.h"

namespace velumbra::platform {
namespace {

namespace fs = std::filesystem;

// Bundles made of copies of the probe application, which records what it was given.
class LauncherTest : public ::testing::Test {
 protected:
  // Must be set before a launch: without PROBE_OUT the probe exits with 100 and records nothing.
  void SetUp() override { setenv("PROBE_OUT", out().c_str(), 1); }
  // PROBE_EXIT is cleared as well, so a status set by one test does not reach the probes of the
  // next.
  void TearDown() override {
    unsetenv("PROBE_OUT");
    unsetenv("PROBE_EXIT");
  }

  // Returns the bundle folder, which is what set_url takes, not the executable in it. A second
  // call for the same bundle in one test throws, because copy_file does not overwrite.
  std::string make_bundle(const std::string& bundle, const std::string& executable_inside) {
    const fs::path executable = dir_.path() / bundle / executable_inside;
    fs::create_directories(executable.parent_path());
    fs::copy_file(LAUNCHER_PROBE, executable);
    return (dir_.path() / bundle).string();
  }
  std::string out() const { return dir_.file("out"); }
  // The probe ends each argument with a zero byte, so empty arguments survive: the bytes "a", 0, 0
  // give "a" and "", and nothing extra at the end.
  std::vector<std::string> recorded_arguments() const {
    std::vector<std::string> arguments;
    std::istringstream in(testing::file_text(out()));
    for (std::string argument; std::getline(in, argument, '\0');) arguments.push_back(argument);
    return arguments;
  }

  testing::TempDir dir_;
};

TEST_F(LauncherTest, PassesEveryArgumentUnchangedAndInOrder) {
  // This file appears only if a shell evaluates one of the touch commands in the second group.
  const std::string trap = dir_.file("trap");
  const std::vector<std::string> first = {"-c", "with space", "\"double\" and 'single'"};
  const std::vector<std::string> second = {
      "$(touch " + trap + ")", "`touch " + trap + "`; touch " + trap + " | cat & echo *",
      "", "back\\slash", "new\nline", "\xC3\xBC" "nicode", "--title=Velumbra LUT Generator"};
  Launcher launcher;
  ASSERT_FALSE(launcher.set_url(make_bundle("Tool", "Tool")));
  // The second call adds to the first instead of replacing it, as the expected list below shows.
  launcher.set_arguments(first);
  launcher.set_arguments(second);
  ASSERT_FALSE(launcher.open(true));

  std::vector<std::string> expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_EQ(recorded_arguments(), expected);
  EXPECT_FALSE(fs::exists(trap)) << "an argument went through a shell";
}

TEST_F(LauncherTest, LaunchesBothBundleForms) {
  // The third form has the .app suffix but keeps its executable directly in the folder, named
  // without the suffix.
  const struct {
    const char* bundle;
    const char* executable;
  } cases[] = {{"Tool", "Tool"}, {"Tool.app", "Contents/MacOS/Tool"}, {"Fetch.app", "Fetch"}};
  for (const auto& c : cases) {
    // Clears the previous case's output, so that a probe that never ran is not judged by it.
    fs::remove(out());
    Launcher launcher;
    ASSERT_FALSE(launcher.set_url(make_bundle(c.bundle, c.executable))) << c.bundle;
    launcher.set_arguments({c.bundle});
    ASSERT_FALSE(launcher.open(true)) << c.bundle;
    EXPECT_EQ(recorded_arguments(), std::vector<std::string>{c.bundle});
  }
}

TEST_F(LauncherTest, RefusesBundlesWithoutAnExecutable) {
  const std::string empty_bundle = dir_.file("Empty.app");
  fs::create_directories(empty_bundle + "/Contents/MacOS");
  const std::string plain = make_bundle("Plain", "Plain");
  // Replaces the whole mode, which leaves no execute bit for owner, group or others.
  fs::permissions(plain + "/Plain", fs::perms::owner_read | fs::perms::owner_write);
  const std::string folder_named_like_it = dir_.file("Dir");
  fs::create_directories(folder_named_like_it + "/Dir");

  const struct {
    std::string path;
    std::string reason;  // empty: an empty message
  } cases[] = {
      {dir_.file("Missing.app"), ""},
      {empty_bundle, "No such file or directory"},
      {plain, "Permission denied"},
      {folder_named_like_it, "not a regular file"},
  };
  for (const auto& c : cases) {
    Launcher launcher;
    const Error error = launcher.set_url(c.path);
    EXPECT_EQ(error.value(), 502) << c.path;
    // A missing bundle gives the code 502 without a text; the other cases must name both the path
    // and the reason.
    if (c.reason.empty()) {
      EXPECT_EQ(error.message(), "Unknown error") << "no message of its own: " << c.path;
    } else {
      EXPECT_NE(error.message().find(c.path), std::string::npos) << error.message();
      EXPECT_NE(error.message().find(c.reason), std::string::npos) << error.message();
    }
    // Launching after a refused bundle is refused by the launch itself.
    EXPECT_EQ(launcher.open(true).value(), 300) << c.path;
    EXPECT_EQ(launcher.get_pid(), -1);
  }
}

// A nonzero exit is not a launch error: open succeeds and the status goes to the callback.
TEST_F(LauncherTest, WaitsAndReportsTheExitWhateverTheStatus) {
  setenv("PROBE_EXIT", "3", 1);
  Launcher launcher;
  ASSERT_FALSE(launcher.set_url(make_bundle("Tool", "Tool")));
  EXPECT_EQ(launcher.get_pid(), -1);
  // Neither start value can pass the checks below, so a callback that is never called is noticed.
  int exited_pid = 0, exit_status = -1;
  launcher.set_on_exit([&](int pid, int status) {
    exited_pid = pid;
    exit_status = status;
  });
  EXPECT_FALSE(launcher.open(true));
  EXPECT_GT(launcher.get_pid(), 0);
  EXPECT_EQ(exited_pid, launcher.get_pid());
  // The callback gets the decoded exit code 3, not the raw wait status, which would be 768 on
  // Linux.
  EXPECT_EQ(exit_status, 3);
  EXPECT_FALSE(Launcher::get_status(launcher.get_pid())) << "waited for and reaped";
  EXPECT_EQ(launcher.open(true).value(), 400) << "a launcher launches once";
}

TEST_F(LauncherTest, WithoutWaitingTheExitArrivesLater) {
  Launcher launcher;
  ASSERT_FALSE(launcher.set_url(make_bundle("Tool", "Tool")));
  std::promise<int> exit_status;
  // A promise accepts one value and throws on a second, so the exit has to be reported exactly
  // once.
  launcher.set_on_exit([&](int, int status) { exit_status.set_value(status); });
  ASSERT_FALSE(launcher.open(false));
  // Taking the future after the launch is fine even if the probe has already ended, since the
  // promise keeps the value.
  auto status = exit_status.get_future();
  ASSERT_EQ(status.wait_for(std::chrono::seconds(60)), std::future_status::ready);  // hang guard
  EXPECT_EQ(status.get(), 0);
}

TEST_F(LauncherTest, ApplicationInheritsOnlyTheStandardDescriptors) {
  const int leaked = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  ASSERT_GE(leaked, 0);
  Launcher launcher;
  ASSERT_FALSE(launcher.set_url(make_bundle("Tool", "Tool")));
  ASSERT_FALSE(launcher.open(true));
  ::close(leaked);
  // The probe leaves out the two descriptors it opens for this listing, so a number above 2 was
  // inherited.
  std::istringstream fds(testing::file_text(out() + ".fds"));
  for (int fd; fds >> fd;) EXPECT_LE(fd, 2) << "descriptor " << fd << " was inherited";
}

TEST(LauncherStatus, ExistingProcessesOnly) {
  // To kill(2), 0 and negative numbers mean process groups; here they must count as no process.
  const struct {
    int pid;
    bool exists;
  } cases[] = {{0, false}, {-5, false}, {static_cast<int>(::getpid()), true}};
  for (const auto& c : cases) EXPECT_EQ(Launcher::get_status(c.pid), c.exists) << c.pid;
}

}  // namespace
}  // namespace velumbra::platform
