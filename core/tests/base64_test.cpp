/*
 * Checks the Base64 encoder and decoder against fixed tables, then sends byte vectors through
 * both. The tables settle where line breaks and padding go and what the decoder ignores.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base64.h"

namespace velumbra::base64 {
namespace {

// A padded last block gets no break after it: seven bytes at line size 8 give two blocks, CRLF,
// then "Zw==" alone.
TEST(Base64, EncodesBlocksWithLineBreaks) {
  const struct {
    std::string in;
    int line_size;
    std::string out;
  } cases[] = {
      {"", 76, ""},
      {"a", 76, "YQ=="},
      {"ab", 76, "YWI="},
      {"abc", 76, "YWJj\r\n"},
      {"abcd", 76, "YWJjZA=="},
      // Two blocks per line: a break after every second block, and after a full last block.
      {"abcdefghijkl", 8, "YWJjZGVm\r\nZ2hpamts\r\n"},
      {"abcdefghi", 8, "YWJjZGVm\r\nZ2hp\r\n"},
      {"abcdefg", 8, "YWJjZGVm\r\nZw=="},
      // A line size under 4 makes every block a line.
      {"abcdef", 0, "YWJj\r\nZGVm\r\n"},
  };
  for (const auto& c : cases) {
    // Starting from stale text shows that the call replaces the output, even for empty input.
    std::string out = "stale";
    encode(c.in, out, c.line_size);
    EXPECT_EQ(out, c.out) << c.in << " / " << c.line_size;
  }
}

// A lone "Y" carries six bits, less than a byte, so it yields nothing; "YWI" carries 18 and yields
// two bytes without padding.
TEST(Base64, DecoderSkipsEverythingOutsideTheAlphabet) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"YW Jj \r\n", "abc"},
      {"YQ==", "a"},
      {"Y", ""},
      {"YWI", "ab"},
      {"YWJj\r\nZGVm\r\n", "abcdef"},
      {"\tY-W*J\nj", "abc"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string out = "stale";
    decode(c.in, out);
    EXPECT_EQ(out, c.out) << c.in;
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::vector<uint8_t> data;
  // 769 bytes in steps of 7, which shares no factor with 256, reach every byte value and leave one
  // byte for a padded end.
  for (int i = 0; i < 256 * 3 + 1; ++i) data.push_back(static_cast<uint8_t>(i * 7));
  std::vector<uint8_t> text, back;
  encode(data, text, 76);
  for (size_t i = 78; i < text.size(); i += 78) {  // 76 characters, then CRLF
    EXPECT_EQ(text[i - 2], '\r');
    EXPECT_EQ(text[i - 1], '\n');
  }
  decode(text, back);
  EXPECT_EQ(back, data);
}

}  // namespace
}  // namespace velumbra::base64
