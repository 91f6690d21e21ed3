#define OPENSSL_SUPPRESS_DEPRECATED  // Blowfish is a legacy cipher in OpenSSL 3; here only an oracle
#include "lut/container/blowfish.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/blowfish.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes hex(const std::string& text) {
  Bytes bytes;
  for (size_t i = 0; i < text.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return bytes;
}

Bytes random_bytes(size_t count, uint32_t seed) {
  std::mt19937 engine(seed);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<uint8_t>(engine());
  return bytes;
}

const Bytes kIv = hex("0123456789abcdef");
const Bytes kKey = hex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");

// The reference: OpenSSL's CBC over the already padded text.
Bytes openssl_cbc(const Bytes& key, const Bytes& iv, const Bytes& padded) {
  BF_KEY schedule;
  BF_set_key(&schedule, static_cast<int>(key.size()), key.data());
  Bytes ivec = iv, out(padded.size());
  BF_cbc_encrypt(padded.data(), out.data(), static_cast<long>(padded.size()), &schedule, ivec.data(), BF_ENCRYPT);
  return out;
}

Bytes pkcs7(Bytes text) {
  const size_t pad = 8 - text.size() % 8;
  text.insert(text.end(), pad, static_cast<uint8_t>(pad));
  return text;
}

TEST(Blowfish, InitialTablesAreTheDigitsOfPi) {
  EXPECT_EQ(Blowfish::origP_[0], 0x243F6A88u);
  EXPECT_EQ(Blowfish::origP_[1], 0x85A308D3u);
  EXPECT_EQ(Blowfish::origP_[17], 0x8979FB1Bu);
  EXPECT_EQ(Blowfish::origS_[0][0], 0xD1310BA6u);
  EXPECT_EQ(Blowfish::origS_[0][255], 0x6E85076Au);
  EXPECT_EQ(Blowfish::origS_[1][0], 0x4B7A70E9u);
  EXPECT_EQ(Blowfish::origS_[2][0], 0xE93D5A68u);
  EXPECT_EQ(Blowfish::origS_[3][255], 0x3AC372E6u);
}

TEST(Blowfish, PublishedBlockVectors) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
      {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
      {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
      {"1111111111111111", "1111111111111111", "2466dd878b963c9d"},
      {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
      {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
      {"7ca110454a1a6e57", "01a1d6d039776742", "59c68245eb05282b"},
      {"f0", "fedcba9876543210", "f9ad597c49db005e"},
      {"f0e1d2c3b4a5968778695a4b3c2d1e0f0011223344556677", "fedcba9876543210", "05044b62fa52d080"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const Blowfish cipher(hex(c.key), kIv);
    EXPECT_EQ(cipher.encryptSlice(hex(c.plain)), hex(c.cipher));
    EXPECT_EQ(cipher.decryptSlice(hex(c.cipher)), hex(c.plain));
    const Bytes p = hex(c.plain);
    uint32_t left = p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3], right = p[4] << 24 | p[5] << 16 | p[6] << 8 | p[7];
    cipher.encryptBlowfishBlock(left, right);
    cipher.decryptBlowfishBlock(left, right);
    EXPECT_EQ(left, uint32_t(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]));
  }
}

TEST(Blowfish, BlocksMatchOpenSslForEveryKeyLength) {
  for (size_t length : {1u, 5u, 8u, 32u, 56u, 71u, 72u, 90u}) {
    SCOPED_TRACE(length);
    const Bytes key = random_bytes(length, static_cast<uint32_t>(length));
    BF_KEY schedule;
    BF_set_key(&schedule, static_cast<int>(key.size()), key.data());  // reads at most 72 bytes
    const Blowfish cipher(key, kIv);
    for (uint32_t seed = 0; seed < 4; ++seed) {
      const Bytes block = random_bytes(8, 100 + seed);
      Bytes expected(8);
      BF_ecb_encrypt(block.data(), expected.data(), &schedule, BF_ENCRYPT);
      EXPECT_EQ(cipher.encryptSlice(block), expected);
    }
  }
}

TEST(Blowfish, KeyBytesAfterTheSeventySecondHaveNoEffect) {
  const Bytes key72 = random_bytes(72, 7);
  Bytes key90 = key72;
  key90.resize(90, 0xee);
  Bytes key71(key72.begin(), key72.end() - 1);
  const Bytes block = random_bytes(8, 8);
  EXPECT_EQ(Blowfish(key90, kIv).encryptSlice(block), Blowfish(key72, kIv).encryptSlice(block));
  EXPECT_NE(Blowfish(key71, kIv).encryptSlice(block), Blowfish(key72, kIv).encryptSlice(block));
}

TEST(Blowfish, PaddingAddsOneToEightBytes) {
  struct Case {
    size_t plain;
    size_t cipher;
  };
  for (const Case c : {Case{0, 8}, Case{1, 8}, Case{7, 8}, Case{8, 16}, Case{9, 16}, Case{16, 24}}) {
    SCOPED_TRACE(c.plain);
    const Bytes plain = random_bytes(c.plain, 11);
    Bytes cipher_text, back;
    Blowfish(kKey, kIv).encrypt(plain, cipher_text);
    EXPECT_EQ(cipher_text.size(), c.cipher);
    EXPECT_EQ(cipher_text, openssl_cbc(kKey, kIv, pkcs7(plain)));
    Blowfish(kKey, kIv).decrypt(cipher_text, back);
    EXPECT_EQ(back, plain);
  }
}

TEST(Blowfish, TwoPayloadsFormOneChain) {
  const Bytes first = random_bytes(21, 1), second = random_bytes(30, 2);
  Blowfish writer(kKey, kIv);
  Bytes c1, c2;
  writer.encrypt(first, c1);
  writer.encrypt(second, c2);

  // The two calls give the CBC text of both padded messages laid end to end.
  Bytes joined = c1;
  joined.insert(joined.end(), c2.begin(), c2.end());
  Bytes padded = pkcs7(first), padded_second = pkcs7(second);
  padded.insert(padded.end(), padded_second.begin(), padded_second.end());
  EXPECT_EQ(joined, openssl_cbc(kKey, kIv, padded));

  Blowfish reader(kKey, kIv);
  Bytes p1, p2;
  reader.decrypt(c1, p1);
  reader.decrypt(c2, p2);
  EXPECT_EQ(p1, first);
  EXPECT_EQ(p2, second);

  // Alone, the second message starts from the IV instead of the first's last block: only its
  // first 8 bytes come out wrong.
  Bytes alone;
  Blowfish(kKey, kIv).decrypt(c2, alone);
  ASSERT_EQ(alone.size(), second.size());
  EXPECT_NE(Bytes(alone.begin(), alone.begin() + 8), Bytes(second.begin(), second.begin() + 8));
  EXPECT_EQ(Bytes(alone.begin() + 8, alone.end()), Bytes(second.begin() + 8, second.end()));
}

TEST(Blowfish, ThreePayloadsComeBackInTurnFromOneObject) {
  const Bytes payloads[] = {random_bytes(40, 3), random_bytes(8, 4), random_bytes(13, 5)};
  Blowfish writer(kKey, kIv);
  Bytes cipher_texts[3];
  for (int i = 0; i < 3; ++i) writer.encrypt(payloads[i], cipher_texts[i]);

  Blowfish reader(kKey, kIv);
  for (int i = 0; i < 3; ++i) {
    Bytes plain;
    reader.decrypt(cipher_texts[i], plain);
    EXPECT_EQ(plain, payloads[i]) << "payload " << i;
  }
  // Skipping the second breaks the third's first block.
  Blowfish skipping(kKey, kIv);
  Bytes plain;
  skipping.decrypt(cipher_texts[0], plain);
  skipping.decrypt(cipher_texts[2], plain);
  EXPECT_NE(plain, payloads[2]);
}

TEST(Blowfish, UncheckedPaddingIsBoundedByTheText) {
  const Blowfish block_cipher(kKey, kIv);
  // One cipher block whose plain text ends in `last`: C = E(P xor IV).
  auto block_ending_in = [&](uint8_t last) {
    Bytes mixed(8);
    for (int i = 0; i < 8; ++i) mixed[i] = static_cast<uint8_t>((i == 7 ? last : 0x41) ^ kIv[i]);
    return block_cipher.encryptSlice(mixed);
  };
  struct Case {
    uint8_t last;
    size_t kept;
  };
  for (const Case c : {Case{0, 8}, Case{3, 5}, Case{8, 0}, Case{200, 0}}) {
    SCOPED_TRACE(int(c.last));
    Bytes plain;
    Blowfish(kKey, kIv).decrypt(block_ending_in(c.last), plain);
    EXPECT_EQ(plain.size(), c.kept);
  }

  // A wrong key reports nothing; the count follows the last deciphered byte.
  Bytes cipher_text, wrong;
  Blowfish(kKey, kIv).encrypt(random_bytes(64, 9), cipher_text);
  const Blowfish wrong_key(hex("0badc0de"), kIv);
  const size_t n = cipher_text.size();
  const uint8_t last = wrong_key.decryptSlice(Bytes(cipher_text.end() - 8, cipher_text.end()))[7] ^ cipher_text[n - 9];
  Blowfish(hex("0badc0de"), kIv).decrypt(cipher_text, wrong);
  EXPECT_EQ(wrong.size(), n - std::min<size_t>(last, n));

  Bytes empty;
  Blowfish(kKey, kIv).decrypt({}, empty);
  EXPECT_TRUE(empty.empty());
}

TEST(Blowfish, RejectsWhatItCannotUse) {
  EXPECT_THROW(Blowfish({}, kIv), std::invalid_argument);
  EXPECT_THROW(Blowfish(kKey, Bytes(7, 0)), std::invalid_argument);
  const Blowfish cipher(kKey, kIv);
  EXPECT_THROW(cipher.encryptSlice(Bytes(7, 0)), std::invalid_argument);

  // A partial last block is refused without reading past the input or moving the chain.
  Blowfish reader(kKey, kIv);
  Bytes cipher_text, plain = {1, 2, 3};
  Blowfish(kKey, kIv).encrypt(random_bytes(12, 6), cipher_text);
  cipher_text.pop_back();
  EXPECT_THROW(reader.decrypt(cipher_text, plain), std::invalid_argument);
  EXPECT_TRUE(plain.empty());
  cipher_text.clear();
  Blowfish(kKey, kIv).encrypt(random_bytes(12, 6), cipher_text);
  reader.decrypt(cipher_text, plain);
  EXPECT_EQ(plain, random_bytes(12, 6));
}

}  // namespace
