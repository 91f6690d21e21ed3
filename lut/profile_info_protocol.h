#pragma once
// The part of a catalogue record that camera and film profiles share. A plain value: each derived
// record reads and writes these fields itself, under the field names as JSON keys.

#include <cstdint>
#include <string>

namespace velumbra::network {

struct ProfileInfoProtocol {
  std::string id;           // unique per profile across revisions; its string hash keys the rows
  std::string url;          // where the package is downloaded from
  uint64_t file_size = 0;   // package size in bytes
  int32_t revision = 0;     // a higher revision supersedes a lower one
  int64_t updated_at = 0;   // time stamp of the catalogue entry, as the catalogue supplies it
  std::string local_path;   // the downloaded LUT container on this machine
  std::string caption;      // display name
  std::string description;
  std::string author;
  std::string maintainer;
  std::string tags;         // one free-text string, not a list
  bool is_published = false;
  bool is_photo_enabled = true;
  bool is_video_enabled = true;

  bool operator==(const ProfileInfoProtocol&) const = default;
};

}  // namespace velumbra::network
