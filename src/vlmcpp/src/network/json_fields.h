#pragma once
// Reading record fields out of a JSON object with nlohmann_json's own conversions: a string field
// takes only a string, a bool field only a boolean, a numeric field any number.

#include <nlohmann/json.hpp>

namespace velumbra::network {

// Reads `key` into `field` when `object` is an object holding it; otherwise the field keeps its
// value. A value of the wrong JSON type raises the library's type error.
template <typename T>
void read_optional(const nlohmann::json& object, const char* key, T& field) {
  if (!object.is_object()) return;
  if (auto it = object.find(key); it != object.end()) it->get_to(field);
}

// Reads a key that must be there; its absence raises the library's out-of-range error naming it.
template <typename T>
void read_required(const nlohmann::json& object, const char* key, T& field) {
  object.at(key).get_to(field);
}

}  // namespace velumbra::network
