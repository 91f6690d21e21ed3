#pragma once
// Reading record fields out of a JSON object with nlohmann_json's own conversions: a string field
// takes only a string, a bool field only a boolean, a numeric field any number its type can hold.

#include <tuple>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/json_number.h"

namespace velumbra::network {

// One field's value; a number outside the field's range raises std::out_of_range naming the key.
template <typename T>
void read_value(const nlohmann::json& value, const char* key, T& field) {
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    field = json_number::get<T>(value, key);
  } else {
    value.get_to(field);
  }
}

// Reads `key` into `field` when `object` is an object holding it; otherwise the field keeps its
// value. A value of the wrong JSON type raises the library's type error.
template <typename T>
void read_optional(const nlohmann::json& object, const char* key, T& field) {
  if (!object.is_object()) return;
  if (auto it = object.find(key); it != object.end()) read_value(*it, key, field);
}

// Reads a key that must be there; its absence raises the library's out-of-range error naming it.
template <typename T>
void read_required(const nlohmann::json& object, const char* key, T& field) {
  read_value(object.at(key), key, field);
}

// A record field under its JSON key. A record whose keys are all optional lists its fields once,
// in reading order, and reads and writes through that one list, so no key is read but not
// written or the other way round.
template <typename Owner, typename T>
struct Field {
  const char* key;
  T Owner::*member;
};

template <typename Record, typename... Fields>
void read_fields(const nlohmann::json& value, Record& record, const std::tuple<Fields...>& fields) {
  std::apply(
      [&](const auto&... field) { (read_optional(value, field.key, record.*field.member), ...); },
      fields);
}

// Clears `value` and writes every field into it, also those holding their defaults.
template <typename Record, typename... Fields>
void write_fields(nlohmann::json& value, const Record& record,
                  const std::tuple<Fields...>& fields) {
  value.clear();
  std::apply([&](const auto&... field) { ((value[field.key] = record.*field.member), ...); },
             fields);
}

}  // namespace velumbra::network
