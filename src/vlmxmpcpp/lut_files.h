#pragma once
// Whole-file reads and atomic writes for the LUT containers and their cache.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"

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

// Writes a private temporary file beside `path` and renames it into place, so that a reader
// never sees a half-written file. Error 504 with the path and the system's reason.
Error write_atomically(const std::string& path, std::string_view bytes);

}  // namespace velumbra::lut_files
