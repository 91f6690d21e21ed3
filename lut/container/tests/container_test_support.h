#pragma once
// What the container tests share: a private folder per test with the test secrets installed,
// and file helpers that show whether an open touched the container or its cache.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/log.h"
#include "lut/container/testing/lut_container_builder.h"

namespace velumbra::container_test {

namespace fs = std::filesystem;

inline std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline timespec mtime_of(const fs::path& path) {
  struct stat info{};
  ::stat(path.c_str(), &info);
  return info.st_mtim;
}

inline int64_t mtime_ns_of(const fs::path& path) {
  const timespec t = mtime_of(path);
  return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

inline void set_mtime(const fs::path& path, timespec when) {
  const timespec times[2] = {when, when};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Overwrites the container with junk of the same size and gives it back its modification time:
// an open that still succeeds cannot have parsed it.
inline void spoil_keeping_stamp(const fs::path& path) {
  const timespec when = mtime_of(path);
  write_text(path, std::string(fs::file_size(path), '#'));
  set_mtime(path, when);
}

class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::install_test_keys();
    dir_ = fs::temp_directory_path() /
           ("lut_container_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "cache");
    log::close();
    log::setFileName((dir_ / "log.txt").string());
  }
  void TearDown() override {
    log::close();
    fs::remove_all(dir_);
  }

  const std::vector<uint8_t>& key() const { return testing::test_keys().key; }
  std::string cache_dir() const { return (dir_ / "cache").string(); }
  std::string logged() const { return read_text(dir_ / "log.txt"); }

  fs::path dir_;
};

}  // namespace velumbra::container_test
