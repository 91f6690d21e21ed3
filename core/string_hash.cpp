#include "core/string_hash.h"

#include <bit>
#include <cstring>
#include <utility>

// CityHash64 in the form of libc++'s 64-bit std::hash<std::string>. The quirks of that routine are
// kept on purpose (they decide the values stored by other applications): the 17-32 and 33-64 byte
// classes follow CityHash 1.0, and for 4-8 bytes the first word is shifted in 32-bit arithmetic.

namespace velumbra {

namespace {

constexpr uint64_t k0 = 0xc3a5c85c97cb3127ULL;
constexpr uint64_t k1 = 0xb492b66fbe98f273ULL;
constexpr uint64_t k2 = 0x9ae16a3b2f90404fULL;
constexpr uint64_t k3 = 0xc949d7c7509e6557ULL;

// Little-endian loads, as on every target the stored hashes come from.
template <typename Word>
Word load(const char* p) {
  Word word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = std::byteswap(word);
  return word;
}

uint64_t load64(const char* p) { return load<uint64_t>(p); }
uint32_t load32(const char* p) { return load<uint32_t>(p); }

uint64_t rotate(uint64_t value, int shift) { return shift == 0 ? value : std::rotr(value, shift); }

uint64_t shift_mix(uint64_t value) { return value ^ (value >> 47); }

uint64_t hash_len_16(uint64_t u, uint64_t v) {
  constexpr uint64_t mul = 0x9ddfea08eb382d69ULL;
  uint64_t a = (u ^ v) * mul;
  a ^= a >> 47;
  uint64_t b = (v ^ a) * mul;
  b ^= b >> 47;
  return b * mul;
}

uint64_t hash_len_0_to_16(const char* s, uint64_t len) {
  if (len > 8) {
    const uint64_t a = load64(s);
    const uint64_t b = load64(s + len - 8);
    // len is 9..16 here, so the rotation is never by 0.
    return hash_len_16(a, std::rotr(b + len, static_cast<int>(len))) ^ b;
  }
  if (len >= 4) {
    const uint32_t a = load32(s);
    const uint32_t b = load32(s + len - 4);
    const uint32_t shifted = a << 3;  // truncated to 32 bits before it is widened
    return hash_len_16(len + shifted, b);
  }
  if (len > 0) {
    const uint8_t a = static_cast<uint8_t>(s[0]);
    const uint8_t b = static_cast<uint8_t>(s[len >> 1]);
    const uint8_t c = static_cast<uint8_t>(s[len - 1]);
    const uint32_t y = static_cast<uint32_t>(a) + (static_cast<uint32_t>(b) << 8);
    const uint32_t z = static_cast<uint32_t>(len) + (static_cast<uint32_t>(c) << 2);
    return shift_mix(y * k2 ^ z * k3) * k2;
  }
  return k2;
}

uint64_t hash_len_17_to_32(const char* s, uint64_t len) {
  const uint64_t a = load64(s) * k1;
  const uint64_t b = load64(s + 8);
  const uint64_t c = load64(s + len - 8) * k2;
  const uint64_t d = load64(s + len - 16) * k0;
  return hash_len_16(rotate(a - b, 43) + rotate(c, 30) + d, a + rotate(b ^ k3, 20) - c + len);
}

uint64_t hash_len_33_to_64(const char* s, uint64_t len) {
  uint64_t z = load64(s + 24);
  uint64_t a = load64(s) + (len + load64(s + len - 16)) * k0;
  uint64_t b = rotate(a + z, 52);
  uint64_t c = rotate(a, 37);
  a += load64(s + 8);
  c += rotate(a, 7);
  a += load64(s + 16);
  const uint64_t vf = a + z;
  const uint64_t vs = b + rotate(a, 31) + c;
  a = load64(s + 16) + load64(s + len - 32);
  z += load64(s + len - 8);
  b = rotate(a + z, 52);
  c = rotate(a, 37);
  a += load64(s + len - 24);
  c += rotate(a, 7);
  a += load64(s + len - 16);
  const uint64_t wf = a + z;
  const uint64_t ws = b + rotate(a, 31) + c;
  const uint64_t r = shift_mix((vf + ws) * k2 + (wf + vs) * k0);
  return shift_mix(r * k0 + vs) * k2;
}

std::pair<uint64_t, uint64_t> weak_hash_len_32_with_seeds(const char* s, uint64_t a, uint64_t b) {
  const uint64_t w = load64(s);
  const uint64_t x = load64(s + 8);
  const uint64_t y = load64(s + 16);
  const uint64_t z = load64(s + 24);
  a += w;
  b = rotate(b + a + z, 21);
  const uint64_t c = a;
  a += x;
  a += y;
  b += rotate(a, 44);
  return {a + z, b + c};
}

uint64_t hash_over_64(const char* s, uint64_t len) {
  // The tail is hashed first; the loop then keeps 56 bytes of state: v, w, x, y and z.
  uint64_t x = load64(s + len - 40);
  uint64_t y = load64(s + len - 16) + load64(s + len - 56);
  uint64_t z = hash_len_16(load64(s + len - 48) + len, load64(s + len - 24));
  auto v = weak_hash_len_32_with_seeds(s + len - 64, len, z);
  auto w = weak_hash_len_32_with_seeds(s + len - 32, y + k1, x);
  x = x * k1 + load64(s);

  // Whole 64-byte blocks, the last one overlapping the tail already hashed.
  len = (len - 1) & ~uint64_t{63};
  do {
    x = rotate(x + y + v.first + load64(s + 8), 37) * k1;
    y = rotate(y + v.second + load64(s + 48), 42) * k1;
    x ^= w.second;
    y += v.first + load64(s + 40);
    z = rotate(z + w.first, 33) * k1;
    v = weak_hash_len_32_with_seeds(s, v.second * k1, x + w.first);
    w = weak_hash_len_32_with_seeds(s + 32, z + w.second, y + load64(s + 16));
    std::swap(z, x);
    s += 64;
    len -= 64;
  } while (len != 0);
  return hash_len_16(hash_len_16(v.first, w.first) + shift_mix(y) * k1 + z,
                     hash_len_16(v.second, w.second) + x);
}

}  // namespace

uint64_t string_hash(std::string_view text) {
  const char* s = text.data();
  const uint64_t len = text.size();
  if (len <= 16) return hash_len_0_to_16(s, len);
  if (len <= 32) return hash_len_17_to_32(s, len);
  if (len <= 64) return hash_len_33_to_64(s, len);
  return hash_over_64(s, len);
}

}  // namespace velumbra
