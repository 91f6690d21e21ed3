#pragma once
// What the camera and the film LUT containers share: reading the XMP packet, deciphering the
// payloads, and the on-disk cache (a JSON meta file and the payloads enciphered again, checked
// against the container's size and modification time).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "lut/container/lut_files.h"
#include "lut/container/xmp_attributes.h"

namespace velumbra::lut_container {

// "Xmp.Velumbra.mlutClutList.undo[1]/rdf:"; payload i lies under it + "clutList[i]".
extern const std::string kPayloadPrefix;
// A cache naming more payload files than a container can hold is damaged.
constexpr size_t kMaxPayloads = 3;

struct Format {
  const char* noun;                // "clut" or "mlut", for the messages
  const char* cache_name_prefix;   // "clut_" or "mlut_"
  size_t payload_count;            // payload keys clutList[1] .. clutList[payload_count]
  // Film: "lut_count" in the meta file and one payload file per payload, ".clut" + position.
  // Camera: one payload file ".clut", written even when there is no payload.
  bool counted;
};

struct Content {
  std::string path;
  std::string cache_dir;
  xmp::Attributes attributes;
  std::vector<std::vector<uint8_t>> payloads;  // deciphered, in data order
};

// cache_dir + "/" (unless it ends with one) + prefix + decimal string hash of `path`; "" for an
// empty cache_dir.
std::string cache_base(const Format& format, const std::string& cache_dir, const std::string& path);
std::string meta_path(const std::string& base);
std::string payload_path(const Format& format, const std::string& base, size_t position);

// Decodes the packet, deciphers the payloads with one cipher (so later payloads continue the
// first one's chain) and, with a cache_dir, writes the cache. Never throws.
Expected<Content> parse(const Format& format, const std::string& xmp, const std::vector<uint8_t>& key,
                        const std::string& path, const std::string& cache_dir);

// Serves the container from its cache when allowed and the cache still matches the container
// file, else reads and parses the file. Never throws.
Expected<Content> open(const Format& format, const std::string& path, const std::vector<uint8_t>& key,
                       const std::string& cache_dir, bool no_cache);

}  // namespace velumbra::lut_container
