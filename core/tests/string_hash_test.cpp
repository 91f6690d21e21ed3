#include <gtest/gtest.h>

#include <string>

#include "core/string_hash.h"

namespace velumbra {
namespace {

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Values computed by libc++'s std::hash<std::string>; other applications store them, so every
// length class (and the 32-bit shift of the 4-8 byte class, which "abcdefg" exercises) must match.
TEST(StringHash, MatchesStoredValuesInEveryLengthClass) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  const struct {
    std::string text;
    uint64_t hash;
  } cases[] = {
      {"", 0x9ae16a3b2f90404fULL},
      {"abc", 0x3a912f483a4ece31ULL},
      {"abcdefg", 0x224966392bdaa152ULL},
      {"abcdefghijklmnop", 0xb7c60922803552c1ULL},
      {"kodak-vision3-250d", 17268136525273362561ULL},
      {letters, 0xd525f418c4cbbc3bULL},
      {repeated(letters, 2), 0xe4f832dfeec3325fULL},
      {repeated(letters, 3), 0x38d55d981678978aULL},
  };
  for (const auto& c : cases) EXPECT_EQ(string_hash(c.text), c.hash) << '"' << c.text << '"';
}

TEST(StringHash, HashesTheBytesOfTheViewOnly) {
  const std::string text = "kodak-vision3-250d and more";
  EXPECT_EQ(string_hash(std::string_view(text).substr(0, 18)), 17268136525273362561ULL);
  // Embedded zero bytes are part of the string.
  EXPECT_NE(string_hash(std::string_view("ab\0c", 4)), string_hash(std::string_view("ab\0d", 4)));
}

}  // namespace
}  // namespace velumbra
