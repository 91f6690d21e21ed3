#pragma once
// Shared by the profile pass tests: a log file of the test's own, and exact float comparison.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "core/log.h"
#include "core/tests/temp_dir.h"

namespace velumbra::testing {

// Sends the system's log to a fresh file for the test's lifetime.
class LoggedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::close();
    log::setFileName(log_dir_.file("log.txt"));
  }
  void TearDown() override { log::close(); }

  std::string logged() const {
    std::ifstream in(log_dir_.file("log.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDir log_dir_;
};

inline uint32_t bits(float value) { return std::bit_cast<uint32_t>(value); }

}  // namespace velumbra::testing
