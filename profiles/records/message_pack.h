#pragma once
// The MessagePack form of a record's JSON object, as the profile databases store it in their
// `data` columns.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

namespace velumbra::network {

// Records nest at most three levels (a catalogue document holding lists of records); blobs come
// from files other applications write, so anything much deeper is refused before it is built.
inline constexpr int kMaxBlobDepth = 16;

// Whether the blob nests arrays and maps more than `limit` levels deep. The JSON library's
// reader descends once per level, so a blob nested deep enough would run the stack out: this
// pass builds nothing and stops the reader at the limit. A malformed blob just stops it (false);
// the decoding proper then reports the library's own parse error.
bool nests_deeper_than(std::span<const uint8_t> blob, std::size_t limit);

std::vector<uint8_t> to_message_pack(const nlohmann::json& value);

// Strict: bytes after the first value are an error. Raises the JSON library's parse error for a
// malformed blob and std::runtime_error for one nested deeper than kMaxBlobDepth.
nlohmann::json from_message_pack(std::span<const uint8_t> blob);

}  // namespace velumbra::network
