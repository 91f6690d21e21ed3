#pragma once
// The attributes of a LUT container: every datum that is not a payload, under its full key, in
// byte-wise key order, with the readings the container getters share.

#include <ctime>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "lut/container/exiv2.h"

namespace velumbra::xmp {

class Attributes {
 public:
  Attributes() = default;
  Attributes(const Attributes& other);  // clones every value
  Attributes& operator=(const Attributes& other);
  Attributes(Attributes&&) noexcept = default;
  Attributes& operator=(Attributes&&) noexcept = default;

  // Replaces a value already stored under `key`.
  void set(const std::string& key, std::unique_ptr<Exiv2::Value> value);
  // A clone of the value under `key`, or null; never throws.
  std::unique_ptr<Exiv2::Value> get(const std::string& key) const;
  const std::map<std::string, std::unique_ptr<Exiv2::Value>>& entries() const { return values_; }

  // The readings of the value under `key`, with the default when there is none.
  std::string text(const std::string& key, const std::string& otherwise = "") const;
  int integer(const std::string& key, int otherwise) const;
  float real(const std::string& key, float otherwise) const;
  // ISO 8601 "%FT%T%z"; the time of the call when there is none.
  time_t time(const std::string& key) const;
  // True only for the exact text "True".
  bool flag(const std::string& key) const;

  // The cache's "meta" array: {"key", "type_id", "value"} per attribute in key order. Throws
  // nlohmann::json's exception for text that is not UTF-8 once the array is dumped.
  nlohmann::json to_json() const;
  // The inverse, every value as plain XMP text. Throws for a malformed array.
  static Attributes from_json(const nlohmann::json& meta);

 private:
  std::map<std::string, std::unique_ptr<Exiv2::Value>> values_;
};

}  // namespace velumbra::xmp
