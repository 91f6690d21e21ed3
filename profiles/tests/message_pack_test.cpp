#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "profiles/records/message_pack.h"

namespace velumbra::network {
namespace {

using nlohmann::json;

std::vector<uint8_t> nested_arrays(int depth) {
  std::vector<uint8_t> blob(depth, 0x91);  // fixarray of one element, nested
  blob.push_back(0xc0);                     // nil at the bottom
  return blob;
}

TEST(MessagePack, DecodingIsStrict) {
  const std::vector<uint8_t> cases[] = {
      {},                  // nothing
      {0x81, 0xa1, 'a'},   // map cut short
      {0xc0, 0xc0},        // trailing bytes after the first value
      {0xc1},              // a byte MessagePack never uses
      {0xdd, 0xff, 0xff, 0xff, 0xff},  // array claiming four billion elements
  };
  for (const auto& blob : cases) {
    EXPECT_THROW(from_message_pack(blob), json::parse_error) << blob.size();
  }
}

TEST(MessagePack, RefusesDeepNestingBeforeBuildingIt) {
  EXPECT_NO_THROW(from_message_pack(nested_arrays(kMaxBlobDepth)));
  EXPECT_THROW(from_message_pack(nested_arrays(kMaxBlobDepth + 1)), std::runtime_error);
  // Deep enough to exhaust the stack of a recursive reader.
  EXPECT_THROW(from_message_pack(nested_arrays(1'000'000)), std::runtime_error);
}

}  // namespace
}  // namespace velumbra::network
