#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/log.h"
#include "core/tests/temp_dir.h"

namespace velumbra::log {
namespace {

namespace fs = std::filesystem;

// Each test logs into a file of its own folder; the stream is closed before and after, so the
// next line opens the file named here.
class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    close();
    setFileName(path());
  }
  void TearDown() override {
    close();
    use_console = false;
  }
  std::string path() const { return dir_.file("log.txt"); }
  std::string contents() const {
    std::ifstream in(path());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  testing::TempDir dir_;
};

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

TEST_F(LogFile, DoesNotFollowAPlantedLink) {
  const std::string target = path() + ".target";
  std::ofstream(target) << "";
  ASSERT_EQ(::symlink(target.c_str(), path().c_str()), 0);
  EXPECT_FALSE(open());
  print("must not reach the target");
  EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(LogFile, UnopenableFileIsRetriedOnTheNextLine) {
  setFileName(path() + ".d/log.txt");
  print("lost");
  EXPECT_FALSE(open());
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
