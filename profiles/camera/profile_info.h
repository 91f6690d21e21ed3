#pragma once
// A camera profile's catalogue record: the shared profile fields plus the vendor, model and
// format it is made for. Read leniently (every key optional), written with every key.

#include <string>

#include <nlohmann/json.hpp>

#include "lut/profile_info_protocol.h"

namespace velumbra::camera {

struct ProfileInfo : network::ProfileInfoProtocol {
  std::string vendor_id;
  std::string model_id;
  std::string format_id;

  ProfileInfo() = default;
  // Defaults for every key that is absent, and for everything when `value` is not an object. A
  // value of the wrong JSON type raises the library's type error.
  explicit ProfileInfo(const nlohmann::json& value);
  void dump(nlohmann::json& value) const;
  bool operator==(const ProfileInfo&) const = default;
};

}  // namespace velumbra::camera
