#include "lut/container/blowfish.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

uint32_t load_big_endian(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

void store_big_endian(uint32_t word, uint8_t* bytes) {
  bytes[0] = static_cast<uint8_t>(word >> 24);
  bytes[1] = static_cast<uint8_t>(word >> 16);
  bytes[2] = static_cast<uint8_t>(word >> 8);
  bytes[3] = static_cast<uint8_t>(word);
}

}  // namespace

Blowfish::Blowfish(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv)
    : p_(origP_), s_(origS_) {
  if (key.empty()) throw std::invalid_argument("Blowfish key is empty");
  if (iv.size() != kBlockSize) {
    throw std::invalid_argument("Blowfish initialisation vector has " + std::to_string(iv.size()) +
                                " bytes instead of 8");
  }
  std::copy(iv.begin(), iv.end(), iv_.begin());
  expandKey(key);
}

void Blowfish::expandKey(const std::vector<uint8_t>& key) {
  size_t position = 0;
  for (uint32_t& word : p_) {
    uint32_t key_word = 0;
    for (int i = 0; i < 4; ++i) {
      key_word = key_word << 8 | key[position];
      position = (position + 1) % key.size();
    }
    word ^= key_word;
  }
  uint32_t left = 0, right = 0;
  auto refill = [&](auto& words) {
    for (size_t i = 0; i < words.size(); i += 2) {
      encryptBlowfishBlock(left, right);
      words[i] = left;
      words[i + 1] = right;
    }
  };
  refill(p_);
  for (auto& box : s_) refill(box);
}

uint32_t Blowfish::feistel(uint32_t x) const {
  return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xff]) ^ s_[2][(x >> 8) & 0xff]) + s_[3][x & 0xff];
}

void Blowfish::encryptBlowfishBlock(uint32_t& left, uint32_t& right) const {
  for (size_t i = 0; i < kRounds; ++i) {
    left ^= p_[i];
    right ^= feistel(left);
    std::swap(left, right);
  }
  std::swap(left, right);
  right ^= p_[kRounds];
  left ^= p_[kRounds + 1];
}

void Blowfish::decryptBlowfishBlock(uint32_t& left, uint32_t& right) const {
  for (size_t i = kRounds + 1; i > 1; --i) {
    left ^= p_[i];
    right ^= feistel(left);
    std::swap(left, right);
  }
  std::swap(left, right);
  right ^= p_[1];
  left ^= p_[0];
}

Blowfish::Block Blowfish::transform_block(const Block& block, BlockFunction function) const {
  uint32_t left = load_big_endian(block.data()), right = load_big_endian(block.data() + 4);
  (this->*function)(left, right);
  Block result;
  store_big_endian(left, result.data());
  store_big_endian(right, result.data() + 4);
  return result;
}

Blowfish::Block Blowfish::encrypt_block(const Block& block) const {
  return transform_block(block, &Blowfish::encryptBlowfishBlock);
}

Blowfish::Block Blowfish::decrypt_block(const Block& block) const {
  return transform_block(block, &Blowfish::decryptBlowfishBlock);
}

void Blowfish::encrypt(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  const size_t pad = kBlockSize - in.size() % kBlockSize;
  std::vector<uint8_t> text(in);
  text.insert(text.end(), pad, static_cast<uint8_t>(pad));

  Block chain = iv_;
  if (!encryption_chain_.empty()) std::copy(encryption_chain_.begin(), encryption_chain_.end(), chain.begin());
  out.clear();
  out.reserve(text.size());
  for (size_t offset = 0; offset < text.size(); offset += kBlockSize) {
    Block mixed;
    for (size_t i = 0; i < kBlockSize; ++i) mixed[i] = text[offset + i] ^ chain[i];
    chain = encrypt_block(mixed);
    out.insert(out.end(), chain.begin(), chain.end());
  }
  encryption_chain_.assign(chain.begin(), chain.end());
}

void Blowfish::decrypt(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  out.clear();
  if (in.size() % kBlockSize != 0) {
    throw std::invalid_argument("cipher text of " + std::to_string(in.size()) +
                                " bytes is not a whole number of 8-byte blocks");
  }
  if (in.empty()) return;

  Block chain = iv_;
  if (!decryption_chain_.empty()) std::copy(decryption_chain_.begin(), decryption_chain_.end(), chain.begin());
  out.reserve(in.size());
  for (size_t offset = 0; offset < in.size(); offset += kBlockSize) {
    Block cipher;
    std::copy_n(in.begin() + offset, kBlockSize, cipher.begin());
    const Block plain = decrypt_block(cipher);
    for (size_t i = 0; i < kBlockSize; ++i) out.push_back(plain[i] ^ chain[i]);
    chain = cipher;
  }
  decryption_chain_.assign(chain.begin(), chain.end());
  out.resize(out.size() - std::min<size_t>(out.back(), out.size()));
}

std::vector<uint8_t> Blowfish::transform_slice(const std::vector<uint8_t>& block,
                                               BlockFunction function) const {
  if (block.size() < kBlockSize)
    throw std::invalid_argument("Blowfish block of " + std::to_string(block.size()) +
                                " bytes is shorter than 8 bytes");
  Block in;
  std::copy_n(block.begin(), kBlockSize, in.begin());
  const Block result = transform_block(in, function);
  return {result.begin(), result.end()};
}

std::vector<uint8_t> Blowfish::encryptSlice(const std::vector<uint8_t>& block) const {
  return transform_slice(block, &Blowfish::encryptBlowfishBlock);
}

std::vector<uint8_t> Blowfish::decryptSlice(const std::vector<uint8_t>& block) const {
  return transform_slice(block, &Blowfish::decryptBlowfishBlock);
}
