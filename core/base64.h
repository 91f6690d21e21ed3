#pragma once
// Base64 in the block-wise form of the LUT containers: CRLF after every full line and after the
// last block of an input whose length is a multiple of 3; the decoder skips everything outside
// the alphabet.

#include <cstdint>
#include <string>
#include <vector>

namespace velumbra::base64 {

void encode(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int line_size);
void decode(const std::vector<uint8_t>& in, std::vector<uint8_t>& out);
void encode(const std::string& in, std::string& out, int line_size);
void decode(const std::string& in, std::string& out);
void encodeblock(unsigned char* in, unsigned char* out, int length);
void decodeblock(unsigned char* in, unsigned char* out);

}  // namespace velumbra::base64
