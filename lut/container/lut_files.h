#pragma once
// Whole-file reads of the LUT containers and their cache (written with file::write_atomically).

#include <cstdint>
#include <optional>
#include <string>

namespace velumbra::lut_files {

// What tells one version of a container file from another without reading it.
struct Stamp {
  uint64_t size = 0;
  int64_t mtime_ns = 0;  // modification time, nanoseconds since the epoch
  bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> stamp(const std::string& path);

struct Contents {
  std::string bytes;
  Stamp stamp;  // of the very file that was read
};

// The whole file with its stamp, or nullopt when it cannot be opened or read.
std::optional<Contents> read(const std::string& path);

}  // namespace velumbra::lut_files
