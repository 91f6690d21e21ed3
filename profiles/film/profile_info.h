#pragma once
// A film profile's catalogue record: the shared profile fields plus the film's own. It travels as
// a JSON object (keys sorted, so its MessagePack form lists them in byte order), as that object's
// MessagePack blob in the film profile database, and as this value.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "lut/profile_info_protocol.h"

namespace velumbra::film {

// The values belong to the catalogue that fills the database; they are copied through unchanged.
enum class ColorType : int32_t {};
enum class FilmType : int32_t {};

struct ProfileInfo : network::ProfileInfoProtocol {
  struct Exports {
    uint32_t count = 0;
    uint32_t files = 0;
    bool operator==(const Exports&) const = default;
  };

  uint32_t download_count = 0;
  int64_t datetime = 0;
  uint32_t ISO_index = 0;
  int32_t expand_mode = -1;  // -1: not yet taken from the LUT container
  float expand_impact = 0;
  ColorType color_type{};
  FilmType film_type{};
  Exports exports;

  ProfileInfo() = default;
  // Defaults, then parse(value); a failure leaves nothing half-built behind.
  explicit ProfileInfo(const nlohmann::json& value);

  // A move copies: the source keeps its values, as the callers that hand a record on and go on
  // reading it expect.
  ProfileInfo(const ProfileInfo&) = default;
  ProfileInfo& operator=(const ProfileInfo&) = default;

  // Fills the record from a JSON object. "id", "author", "caption", "maintainer", "revision",
  // "url", "file_size" and "datetime" are required (the library's out-of-range error names a
  // missing one); the others are read when present, and an absent "local_path" empties the path.
  // A value of the wrong JSON type raises the library's type error. Fields are assigned as they
  // are read.
  void parse(const nlohmann::json& value);

  // Replaces `value` (null or an object) with an object holding all 22 keys.
  void dump(nlohmann::json& value) const;

  // The 15-line text form used in diagnostics.
  std::string dump() const;

  bool operator==(const ProfileInfo&) const = default;
};

}  // namespace velumbra::film
