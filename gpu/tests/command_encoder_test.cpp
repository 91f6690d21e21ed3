// The byte layout of every typed CommandEncoder::set, as the recording encoder receives it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gpu/testing/dispatch_recorder.h"

namespace velumbra {
namespace {

using testing::RecordingEncoder;

// Goes through bytes_of, so the expected bytes use the host's own float representation.
std::vector<uint8_t> floats(std::initializer_list<float> values) {
  std::vector<uint8_t> bytes;
  for (float v : values) {
    auto part = testing::bytes_of(v);
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

// Builds each word with shifts, lowest byte first, so the expectation is little-endian whatever
// the host: 0x01020304 gives 4, 3, 2, 1. Signed vectors are checked with it too, -1 being written
// as 0xFFFFFFFF.
std::vector<uint8_t> words(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> bytes;
  for (uint32_t v : values) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  return bytes;
}

// One row of the table: a call that sets a single typed value, and the exact bytes it must
// produce. A wrong length fails as surely as a wrong byte, because whole vectors are compared.
struct LayoutCase {
  std::string name;
  std::function<void(CommandEncoder&)> set;  // sets index 3
  std::vector<uint8_t> expected;
};

// A kernel argument is matched by size as well as content, so the table pins both. Three-component
// vectors are the case to watch: float3 must arrive as 12 bytes, while OpenCL's own float3
// occupies 16.
TEST(CommandEncoder, HandsEachTypeAsItsFixedBytes) {
  arma::Mat<float>::fixed<3, 3> m3;
  // The braces list rows, but Armadillo stores columns one after another, so memory holds 1, 4, 7,
  // 2, 5, 8, 3, 6, 9. A symmetric matrix would not show a transposed layout.
  m3 = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};  // rows
  arma::Mat<float>::fixed<2, 2> m2;
  m2 = {{1, 2}, {3, 4}};
  arma::Mat<float>::fixed<4, 4> m4;
  // Fills the matrix in storage order: i = 6 goes to row 2, column 1, which is element 1 * 4 + 2 =
  // 6 in memory. The expected bytes are therefore simply 0 to 15.
  for (arma::uword i = 0; i < 16; ++i) m4(i % 4, i / 4) = static_cast<float>(i);

  // The matrix lambdas capture by reference, so m2, m3 and m4 must outlive the loop that calls
  // them.
  const std::vector<LayoutCase> cases = {
      {"bool", [](CommandEncoder& e) { e.set(true, 3); }, {1}},
      {"char", [](CommandEncoder& e) { e.set('A', 3); }, {0x41}},
      {"signed char", [](CommandEncoder& e) { e.set(static_cast<signed char>(-2), 3); }, {0xFE}},
      {"short", [](CommandEncoder& e) { e.set(static_cast<short>(-2), 3); }, {0xFE, 0xFF}},
      {"int", [](CommandEncoder& e) { e.set(-2, 3); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"unsigned char", [](CommandEncoder& e) { e.set(static_cast<unsigned char>(200), 3); }, {200}},
      {"unsigned short", [](CommandEncoder& e) { e.set(static_cast<unsigned short>(0x1234), 3); }, {0x34, 0x12}},
      {"unsigned int", [](CommandEncoder& e) { e.set(0x01020304u, 3); }, {4, 3, 2, 1}},
      {"float", [](CommandEncoder& e) { e.set(1.0f, 3); }, {0x00, 0x00, 0x80, 0x3F}},
      {"float2", [](CommandEncoder& e) { e.set(math::float2{1, 2}, 3); }, floats({1, 2})},
      {"float3 is 12 bytes", [](CommandEncoder& e) { e.set(math::float3{1, 2, 3}, 3); }, floats({1, 2, 3})},
      {"float4", [](CommandEncoder& e) { e.set(math::float4{1, 2, 3, 4}, 3); }, floats({1, 2, 3, 4})},
      {"2x2 column by column", [&](CommandEncoder& e) { e.set(m2, 3); }, floats({1, 3, 2, 4})},
      {"3x3 is 36 bytes column by column", [&](CommandEncoder& e) { e.set(m3, 3); },
       floats({1, 4, 7, 2, 5, 8, 3, 6, 9})},
      {"4x4 column by column", [&](CommandEncoder& e) { e.set(m4, 3); },
       floats({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})},
      {"uint2", [](CommandEncoder& e) { e.set(math::uint2{1, 2}, 3); }, words({1, 2})},
      {"uint3", [](CommandEncoder& e) { e.set(math::uint3{1, 2, 3}, 3); }, words({1, 2, 3})},
      {"uint4", [](CommandEncoder& e) { e.set(math::uint4{1, 2, 3, 4}, 3); }, words({1, 2, 3, 4})},
      {"int2", [](CommandEncoder& e) { e.set(math::int2{-1, 2}, 3); }, words({0xFFFFFFFF, 2})},
      {"int3", [](CommandEncoder& e) { e.set(math::int3{-1, 2, 3}, 3); }, words({0xFFFFFFFF, 2, 3})},
      {"int4", [](CommandEncoder& e) { e.set(math::int4{-1, 2, 3, 4}, 3); }, words({0xFFFFFFFF, 2, 3, 4})},
      {"bool2 is 2 bytes", [](CommandEncoder& e) { e.set(math::bool2{1, 0}, 3); }, {1, 0}},
      {"bool3 is 3 bytes", [](CommandEncoder& e) { e.set(math::bool3{0, 1, 1}, 3); }, {0, 1, 1}},
      {"bool4", [](CommandEncoder& e) { e.set(math::bool4{1, 0, 0, 1}, 3); }, {1, 0, 0, 1}},
  };
  for (const LayoutCase& c : cases) {
    // A fresh encoder for each case keeps the count below meaningful: one argument means the value
    // went to a single index and was not split over several.
    RecordingEncoder encoder;
    c.set(encoder);
    ASSERT_EQ(encoder.arguments().size(), 1u) << c.name;
    const testing::Argument& argument = encoder.arguments().at(3);
    EXPECT_EQ(argument.kind, testing::Argument::Kind::bytes) << c.name;
    EXPECT_EQ(argument.bytes, c.expected) << c.name;
  }
}

// Both values take 4 bytes, so the size alone could not tell them apart. The bytes must be those
// of the int 7, not those of 1.0f.
TEST(CommandEncoder, LaterSetOfAnIndexReplacesTheEarlierOne) {
  RecordingEncoder encoder;
  encoder.set(1.0f, 2);
  encoder.set(7, 2);
  EXPECT_EQ(encoder.arguments().at(2).bytes, testing::bytes_of(7));
}

}  // namespace
}  // namespace velumbra
