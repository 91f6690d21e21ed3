#pragma once
// The one way into Exiv2's XMP parser. Its toolkit's start (inside decode) and release are
// process-wide, while the camera and film profile caches open containers under different locks:
// every decode runs with its release under one process-wide lock.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lut/container/exiv2.h"

namespace velumbra::xmp {

struct Datum {
  std::string key;  // "Xmp.<schema prefix>.<property path>"
  std::unique_ptr<Exiv2::Value> value;
};

// The parser's time grows with the square of a packet's properties, and it runs under the
// process-wide lock, so a packet beyond these limits is refused before it is parsed. A LUT container
// holds a few dozen properties and up to three square LUT images of at most 4096 x 4096 pixels.
constexpr size_t kMaxPacketBytes = size_t(256) << 20;
// Every property costs at least one tag ('<') or one attribute ('='); both are counted.
constexpr size_t kMaxPacketMarkup = 4096;

// The data of the packet in the parser's order, or nullopt when the parser rejects the text.
// Exiv2's own messages go to the system log. A packet beyond the limits above raises
// std::length_error saying which; otherwise may throw what Exiv2 throws (std::exception).
std::optional<std::vector<Datum>> decode(const std::string& packet);

// An owned copy of a value.
std::unique_ptr<Exiv2::Value> clone(const Exiv2::Value& value);

}  // namespace velumbra::xmp
