#pragma once
// Blowfish (64-bit blocks, 16 rounds) in CBC mode with PKCS #7 padding, the cipher of the LUT
// containers' payloads and of the payload files of their cache.
//
// The chaining block lives in the object: each direction's chain starts from the initialisation
// vector at its first call and carries on across later calls, so several payloads enciphered in
// turn by one object form one chain and must be deciphered in turn by one object. Start a new
// chain with a new object. An object carries state: one caller at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class Blowfish {
 public:
  static constexpr size_t kRounds = 16;
  static constexpr size_t kBlockSize = 8;
  static constexpr size_t kPArraySize = kRounds + 2;
  // Bytes of key the schedule reads; bytes after these have no effect.
  static constexpr size_t kMaxKeySize = kPArraySize * 4;

  // The standard initial tables (the digits of pi), constant-initialised so that objects made by
  // other static initialisers see them.
  static const std::array<uint32_t, kPArraySize> origP_;
  static const std::array<std::array<uint32_t, 256>, 4> origS_;

  // `key` needs at least one byte and `iv` exactly kBlockSize bytes; anything else throws
  // std::invalid_argument (an empty key would leave the schedule nothing to read).
  Blowfish(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv);

  // Pads `in` (PKCS #7, 1 to 8 bytes) and replaces `out` with its cipher text, continuing the
  // encryption chain.
  void encrypt(const std::vector<uint8_t>& in, std::vector<uint8_t>& out);
  // Replaces `out` with the plain text of `in`, continuing the decryption chain, and removes as
  // many bytes as the last one says (at most all of them; the pad is not checked, so a wrong key
  // shows up only as wrong text). Throws std::invalid_argument, with `out` left empty and the
  // chain unchanged, when `in` is not a whole number of blocks.
  void decrypt(const std::vector<uint8_t>& in, std::vector<uint8_t>& out);

  // One block without chaining; `block` needs at least kBlockSize bytes (std::invalid_argument).
  std::vector<uint8_t> encryptSlice(const std::vector<uint8_t>& block) const;
  std::vector<uint8_t> decryptSlice(const std::vector<uint8_t>& block) const;

  // One block as its two big-endian halves, in place.
  void encryptBlowfishBlock(uint32_t& left, uint32_t& right) const;
  void decryptBlowfishBlock(uint32_t& left, uint32_t& right) const;

 private:
  using Block = std::array<uint8_t, kBlockSize>;
  using BlockFunction = void (Blowfish::*)(uint32_t&, uint32_t&) const;

  void expandKey(const std::vector<uint8_t>& key);
  uint32_t feistel(uint32_t x) const;
  // A block through `function` in the byte order of the containers (big-endian halves).
  Block transform_block(const Block& block, BlockFunction function) const;
  std::vector<uint8_t> transform_slice(const std::vector<uint8_t>& block, BlockFunction function) const;
  Block encrypt_block(const Block& block) const;
  Block decrypt_block(const Block& block) const;

  std::array<uint32_t, kPArraySize> p_;
  std::array<std::array<uint32_t, 256>, 4> s_;
  Block iv_{};
  // Empty until the first call of its direction, then the last cipher block of that direction.
  std::vector<uint8_t> encryption_chain_;
  std::vector<uint8_t> decryption_chain_;
};
