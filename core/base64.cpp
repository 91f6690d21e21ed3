/*
 * Converts between raw bytes and Base64 text, for byte vectors and strings alike. The public
 * overloads forward to two templates, which split the input into groups and pass each to
 * encodeblock or decodeblock. Both templates clear the output before reading the input, so the two
 * must be separate objects.
 */
#include "core/base64.h"

#include <algorithm>
#include <array>

namespace velumbra::base64 {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each byte in the alphabet, -1 for every byte the decoder skips.
constexpr std::array<int8_t, 256> make_values() {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
  return values;
}
constexpr std::array<int8_t, 256> values = make_values();

template <typename Bytes>
void encode_bytes(const Bytes& in, Bytes& out, int line_size) {
  out.clear();
  if (in.empty()) return;
  // Lines hold whole blocks: a line_size of 10 gives 2 blocks, or 8 characters, and anything below
  // 4 still gives one block.
  const size_t blocks_per_line = line_size / 4 > 0 ? static_cast<size_t>(line_size / 4) : 1;
  out.reserve((in.size() + 2) / 3 * 4 + (in.size() / 3 / blocks_per_line + 1) * 2);

  size_t blocks_in_line = 0;
  for (size_t i = 0; i < in.size(); i += 3) {
    const int length = static_cast<int>(std::min<size_t>(3, in.size() - i));
    unsigned char block[3] = {};
    for (int k = 0; k < length; ++k) block[k] = static_cast<unsigned char>(in[i + k]);
    unsigned char chars[4];
    encodeblock(block, chars, length);
    out.insert(out.end(), chars, chars + 4);

    const bool last = i + 3 >= in.size();
    const bool line_done = ++blocks_in_line == blocks_per_line;
    // A last block that also fills its line gets one CRLF, not two; a padded one gets it only when
    // it fills the line.
    if (line_done || (last && length == 3)) {
      out.push_back('\r');
      out.push_back('\n');
      blocks_in_line = 0;
    }
  }
}

template <typename Bytes>
void decode_bytes(const Bytes& in, Bytes& out) {
  out.clear();
  out.reserve(in.size() / 4 * 3);
  unsigned char group[4] = {};
  int count = 0;
  auto flush = [&] {
    unsigned char bytes[3];
    decodeblock(group, bytes);
    // Padding was skipped, so the digit count sets the length: "TWE=" leaves 3 digits and yields 2
    // bytes.
    out.insert(out.end(), bytes, bytes + (count - 1));
  };
  for (auto c : in) {
    const int8_t value = values[static_cast<unsigned char>(c)];
    if (value < 0) continue;
    group[count++] = static_cast<unsigned char>(value);
    if (count == 4) {
      flush();
      count = 0;
      group[0] = group[1] = group[2] = group[3] = 0;
    }
  }
  // A single leftover digit carries 6 bits, less than a byte, and is dropped.
  if (count > 1) flush();
}

}  // namespace

// Bytes past length are not read: the single byte 77 gives "TQ==".
void encodeblock(unsigned char* in, unsigned char* out, int length) {
  const unsigned char b0 = in[0];
  const unsigned char b1 = length > 1 ? in[1] : 0;
  const unsigned char b2 = length > 2 ? in[2] : 0;
  out[0] = alphabet[b0 >> 2];
  out[1] = alphabet[((b0 & 3) << 4) | (b1 >> 4)];
  out[2] = length >= 2 ? alphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=';
  out[3] = length == 3 ? alphabet[b2 & 63] : '=';
}

// Takes alphabet values, not characters; the casts cut each result to 8 bits, so 19, 22, 5, 46
// give 77, 97, 110.
void decodeblock(unsigned char* in, unsigned char* out) {
  out[0] = static_cast<unsigned char>((in[0] << 2) | (in[1] >> 4));
  out[1] = static_cast<unsigned char>((in[1] << 4) | (in[2] >> 2));
  out[2] = static_cast<unsigned char>((in[2] << 6) | in[3]);
}

void encode(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int line_size) {
  encode_bytes(in, out, line_size);
}

void decode(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) { decode_bytes(in, out); }

void encode(const std::string& in, std::string& out, int line_size) {
  encode_bytes(in, out, line_size);
}

void decode(const std::string& in, std::string& out) { decode_bytes(in, out); }

}  // namespace velumbra::base64
