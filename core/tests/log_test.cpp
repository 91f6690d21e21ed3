/*
 * Tests the log through its public functions and then reads the files it wrote. A fixture gives
 * each test its own log path and storage folder, because the stream, the file name and the console
 * switch are shared by the whole process. The tests cover the line format, lazy opening and
 * reopening, the choice between the named file and the one in the storage folder, console output,
 * and lines written while another thread closes the stream.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/log.h"
#include "core/tests/temp_dir.h"
#include "core/unique_fd.h"

namespace velumbra::log {
namespace {

namespace fs = std::filesystem;

// Each test logs into a file of its own folder; the stream is closed before and after, so the
// next line opens the file named here.
// The user's storage folder is the test's own too.
class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Closing comes first because a new name counts only at the next opening; a stream left open
    // by an earlier test would go on taking the lines.
    close();
    setFileName(path());
    // Copied into a string because setenv may invalidate the pointer from getenv. The optional
    // keeps an unset variable apart from an empty one, so TearDown can restore either.
    if (const char* value = std::getenv("XDG_DATA_HOME")) saved_data_home_ = value;
    setenv("XDG_DATA_HOME", dir_.file("data").c_str(), 1);
  }
  void TearDown() override {
    close();
    // The switch outlives the test and would send the next test's lines to standard error.
    use_console = false;
    if (saved_data_home_)
      setenv("XDG_DATA_HOME", saved_data_home_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  std::string path() const { return dir_.file("log.txt"); }
  std::string fallback_path() const { return dir_.file("data/org.velumbra.grain.v4/VelumbraPluginLog.txt"); }
  // Tests call this while the log still has the file open, so a line must have reached the file by
  // the time the logging call returns.
  static std::string contents(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string contents() const { return contents(path()); }

 private:
  testing::TempDir dir_;
  std::optional<std::string> saved_data_home_;
};

// Matches the shape of the time stamp only; the time itself is not checked.
const std::string stamp = R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d GMT\] )";

TEST_F(LogFile, LineFormatOfEveryLevel) {
  print("value %d of %s", 7, "x");
  warning(true, "low %.1f", 0.5);
  error(true, "failed: %s", "why");
  indent();
  indent();
  printl("no newline");
  outdent();
  outdent();
  print("%s", "");
  // Two levels of indent put eight spaces before the stamp, four per level. printl ends no line,
  // so the next stamp follows directly, and an empty message still gets its stamp and newline.
  const std::regex expected(stamp + "INFO: value 7 of x\n" +
                            stamp + "WARNING: low 0\\.5\n" +
                            stamp + "ERROR : failed: why\n" +
                            "        " + stamp + "INFO: no newline" +
                            stamp + "INFO: \n");
  EXPECT_TRUE(std::regex_match(contents(), expected)) << contents();
}

TEST_F(LogFile, FalseConditionsWriteNothingAndOpenNothing) {
  warning(false, "not %s", "written");
  error(false, "not %s", "written");
  EXPECT_FALSE(fs::exists(path()));
}

TEST_F(LogFile, NegativeIndentWritesNoSpaces) {
  outdent();
  print("a");
  // Balances the outdent above, so that the tests that follow start from the level they expect.
  indent();
  EXPECT_TRUE(std::regex_match(contents(), std::regex(stamp + "INFO: a\n")));
}

TEST_F(LogFile, AppendsAcrossReopeningAndCreatesPrivateFile) {
  print("first");
  close();
  print("second");
  const std::string text = contents();
  EXPECT_NE(text.find("INFO: first\n"), std::string::npos);
  EXPECT_NE(text.find("INFO: second\n"), std::string::npos);
  struct stat info{};
  ASSERT_EQ(::stat(path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Another user may plant anything at the default path in /tmp. Whatever stands there, a line is
// written at once, to that file when it is this user's private regular file, else to the user's
// storage folder; never to anything else.
TEST_F(LogFile, WhatStandsAtThePathDecidesWhichFileGetsTheLine) {
  const std::string target = path() + ".target";
  UniqueFd reader;  // an eavesdropper holding a planted FIFO open
  // The mode is set by chmod because the umask would otherwise have a say in it.
  auto own_file = [&](const std::string& file, mode_t mode) {
    std::ofstream(file) << "old\n";
    return ::chmod(file.c_str(), mode) == 0;
  };
  struct Case {
    const char* what;
    std::function<bool()> plant;  // false when the case cannot be set up here
    bool to_path;
  };
  const Case cases[] = {
      {"nothing", [] { return true; }, true},
      {"own private file", [&] { return own_file(path(), 0600); }, true},
      {"own file others may write", [&] { return own_file(path(), 0666); }, false},
      // Only root can give a file away; the tests run as root.
      {"another user's file",
       [&] { return own_file(path(), 0600) && ::chown(path().c_str(), 12345, 12345) == 0; }, false},
      {"FIFO", [&] { return ::mkfifo(path().c_str(), 0666) == 0; }, false},
      {"FIFO with a reader",
       [&] {
         if (::mkfifo(path().c_str(), 0666) != 0) return false;
         reader = UniqueFd(::open(path().c_str(), O_RDONLY | O_NONBLOCK));
         return bool(reader);
       },
       false},
      {"link to an own file",
       [&] { return own_file(target, 0600) && ::symlink(target.c_str(), path().c_str()) == 0; }, false},
      {"folder", [&] { return fs::create_directory(path()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The kind of file is judged on opening, so each case needs a closed stream before its entry
    // is planted.
    close();
    // The storage-folder file goes too, so that a line found there was written by this case.
    // remove_all also handles the folder case and removes a link without touching its target.
    for (const std::string& file : {path(), fallback_path(), target}) fs::remove_all(file);
    reader.reset();
    if (!c.plant()) {
      ADD_FAILURE() << "cannot plant " << c.what << " (not root?)";
      continue;
    }
    const std::string line = std::string("line with ") + c.what;
    // Opening a FIFO for writing can block until a reader comes, so the line is written on another
    // thread and a hang becomes a failure after ten seconds.
    auto written = std::async(std::launch::async, [&] { print("%s", line.c_str()); });
    if (written.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      UniqueFd unblock(::open(path().c_str(), O_RDONLY | O_NONBLOCK));  // lets a blocked open through
      // The future from std::async waits for its task when destroyed, so the writer has to be let
      // through before the loop moves on.
      written.wait();
      ADD_FAILURE() << "writing the line blocked";
      continue;
    }
    // The type is checked before the content is read: reading from a planted FIFO could block the
    // test itself.
    const bool in_path = fs::is_regular_file(fs::symlink_status(path())) && contents().find(line) != std::string::npos;
    EXPECT_EQ(in_path, c.to_path);
    EXPECT_EQ(contents(fallback_path()).find(line) != std::string::npos, !c.to_path) << contents(fallback_path());
    if (fs::exists(target)) {
      EXPECT_EQ(contents(target), "old\n");
    }
    char byte = 0;
    if (reader) {
      // A read gives 0 when no writer has the FIFO open and -1 when there is nothing to read yet;
      // a positive count means that part of a line got through.
      EXPECT_LE(::read(reader.get(), &byte, 1), 0) << "the eavesdropper read a line";
    }
  }
  // The last case also writes to the storage folder, so its file is still there after the loop.
  struct stat info{};
  ASSERT_EQ(::stat(fallback_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(fs::path(fallback_path()).parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(LogFile, UnopenableFileIsRetriedOnTheNextLine) {
  setFileName(path() + ".d/log.txt");
  print("lost");
  EXPECT_FALSE(open());
  // With the folder now present the next line must open the file. The earlier line is dropped, not
  // queued, so "kept" has to be the first line.
  fs::create_directory(path() + ".d");
  print("kept");
  std::ifstream in(path() + ".d/log.txt");
  std::string line;
  std::getline(in, line);
  EXPECT_TRUE(std::regex_match(line, std::regex(stamp + "INFO: kept")));
}

TEST_F(LogFile, ConsoleModeLeavesTheFileAlone) {
  use_console = true;
  ::testing::internal::CaptureStderr();
  print("to the console");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::regex_match(err, std::regex(stamp + "INFO: to the console\n")));
  EXPECT_FALSE(fs::exists(path()));
}

TEST_F(LogFile, ConcurrentLinesStayWholeWhileTheStreamIsClosed) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) print("thread %d line %d", t, i);
    });
  // Closing 50 times amid the writing forces reopenings. Each must append, or earlier lines would
  // vanish and the count would fall short of 4 x 200 = 800.
  threads.emplace_back([] {
    for (int i = 0; i < 50; ++i) close();
  });
  for (auto& thread : threads) thread.join();
  close();
  std::istringstream lines(contents());
  std::string line;
  int count = 0;
  const std::regex whole(stamp + R"(INFO: thread \d line \d+)");
  while (std::getline(lines, line)) {
    ++count;
    ASSERT_TRUE(std::regex_match(line, whole)) << line;
  }
  EXPECT_EQ(count, 800);
}

}  // namespace
}  // namespace velumbra::log
