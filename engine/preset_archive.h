#pragma once
// Archives that carry records to and from the preset document's JSON value. A record lists its
// members once, in document order, in a `serialize(archive, record[, version])` (or a save/load
// pair), and the same list writes and reads it:
//   ar(make_nvp("key", record.member), record.unnamed_member, ...);
// A member without a key is written as "value<i>" (its place among the unnamed members) and read
// by its place in the object. A record whose serialize takes a version is versioned: the first
// object of its type in the document holds "cereal_class_version" (class_version<T>) as its first
// member, and the reader requires it there. The names and rules are the document's format.

#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/json_number.h"
#include "engine/preset_json.h"

namespace velumbra::preset_archive {

using preset_json::Json;

// The version a versioned record type carries; 0 unless specialised.
template <typename T>
constexpr std::uint32_t class_version = 0;

template <typename T>
struct Named {
  const char* key;
  T&& value;  // an lvalue reference for members; a temporary lives to the end of the ar(...) call
};

template <typename T>
Named<T> make_nvp(const char* key, T&& value) {
  return {key, std::forward<T>(value)};
}

inline constexpr const char* kVersionKey = "cereal_class_version";

template <typename Archive, typename T>
concept Versioned = requires(Archive& ar, T& record) { serialize(ar, record, std::uint32_t{}); };
template <typename Archive, typename T>
concept Saved = requires(Archive& ar, const T& record) { save(ar, record); };
template <typename Archive, typename T>
concept Loaded = requires(Archive& ar, T& record) { load(ar, record); };

template <typename T>
constexpr bool is_value = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

// Builds one object; a record member gets a writer of its own.
class Writer {
 public:
  Writer(Json& object, std::set<std::type_index>& versioned) : object_(object), versioned_(versioned) {
    object_ = Json::object();
  }

  template <typename... Members>
  void operator()(Members&&... members) {
    (member(std::forward<Members>(members)), ...);
  }

  template <typename T>
  void record(const T& value) {
    if constexpr (Versioned<Writer, T>) {
      const std::uint32_t version = class_version<T>;
      if (versioned_.insert(typeid(T)).second) object_[kVersionKey] = version;
      // The member lists take records by reference for both directions; writing only reads them.
      serialize(*this, const_cast<T&>(value), version);
    } else if constexpr (Saved<Writer, T>) {
      save(*this, value);
    } else {
      serialize(*this, const_cast<T&>(value));
    }
  }

 private:
  template <typename T>
  void member(Named<T> named) {
    put(named.key, named.value);
  }
  template <typename T>
  void member(T& value) {
    put("value" + std::to_string(unnamed_++), value);
  }

  template <typename T>
  void put(const std::string& key, const T& value) {
    if constexpr (std::is_enum_v<T>) {
      object_[key] = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (is_value<T>) {
      object_[key] = value;  // a float widens to a double
    } else {
      Writer(object_[key], versioned_).record(value);
    }
  }

  Json& object_;
  std::set<std::type_index>& versioned_;
  int unnamed_ = 0;
};

// Reads one object: a keyed member wherever it stands (members with other keys are ignored), an
// unnamed one at the place after the member read before it. Failures raise std::runtime_error
// saying which member.
class Reader {
 public:
  Reader(const Json& object, std::set<std::type_index>& versioned) : versioned_(versioned) {
    for (const auto& [key, value] : object.items()) members_.emplace_back(key, &value);
  }

  template <typename... Members>
  void operator()(Members&&... members) {
    (member(std::forward<Members>(members)), ...);
  }

  template <typename T>
  void record(T& value) {
    if constexpr (Versioned<Reader, T>) {
      std::uint32_t version = 0;
      if (versioned_.insert(typeid(T)).second) member(make_nvp(kVersionKey, version));
      serialize(*this, value, version);
    } else if constexpr (Loaded<Reader, T>) {
      load(*this, value);
    } else {
      serialize(*this, value);
    }
  }

 private:
  static std::runtime_error failure(const std::string& text) {
    return std::runtime_error("JSON Parsing failed - " + text);
  }

  template <typename T>
  void member(Named<T> named) {
    if (next_ >= members_.size() || members_[next_].first != named.key) {
      next_ = 0;
      while (next_ < members_.size() && members_[next_].first != named.key) ++next_;
      if (next_ == members_.size()) throw failure(std::string("provided NVP (") + named.key + ") not found");
    }
    get(*members_[next_++].second, named.key, named.value);
  }
  template <typename T>
  void member(T& value) {
    const std::string key = "value" + std::to_string(next_);
    if (next_ >= members_.size()) throw failure("no member at the place of " + key);
    get(*members_[next_++].second, key, value);
  }

  template <typename T>
  void get(const Json& json, const std::string& key, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!json.is_boolean()) throw failure(key + " is not a boolean");
      value = json.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!json.is_string()) throw failure(key + " is not a string");
      value = json.get<std::string>();
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> number{};
      get(json, key, number);
      value = static_cast<T>(number);
    } else if constexpr (std::is_integral_v<T>) {
      if (!json.is_number_integer()) throw failure(key + " is not an integer");
      try {
        value = json_number::get<T>(json, key);
      } catch (const std::out_of_range& e) {
        throw failure(e.what());
      }
    } else if constexpr (std::is_floating_point_v<T>) {
      const double number = preset_json::read_float(json, key);
      if (!json_number::fits<T>(number)) throw failure(key + " is out of range");
      value = static_cast<T>(number);
    } else {
      if (!json.is_object()) throw failure(key + " is not an object");
      Reader(json, versioned_).record(value);
    }
  }

  std::vector<std::pair<std::string, const Json*>> members_;  // in document order
  std::set<std::type_index>& versioned_;
  size_t next_ = 0;
};

}  // namespace velumbra::preset_archive
