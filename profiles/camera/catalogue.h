#pragma once
// The camera catalogue: vendors, their models and formats, and the document that carries them
// all. Every record is read from a JSON value leniently (every key optional; a value that is not
// an object gives defaults) and written with every key, so its MessagePack blob lists the keys in
// byte order.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velumbra::camera {

struct Vendor {
  std::string id;  // the key models, formats and profiles refer to
  std::string name;  // the vendor list is sorted by it
  std::string caption;
  std::string description;

  Vendor() = default;
  // A value of the wrong JSON type under a known key raises the library's type error.
  explicit Vendor(const nlohmann::json& value);
  void dump(nlohmann::json& value) const;
  bool operator==(const Vendor&) const = default;
};

struct Model {
  std::string id;
  std::string name;  // model lists are sorted by it
  std::string caption;
  std::string description;
  std::vector<std::string> formats;  // ids of the formats the model offers
  std::string vendor_id;

  Model() = default;
  explicit Model(const nlohmann::json& value);
  void dump(nlohmann::json& value) const;
  bool operator==(const Model&) const = default;
};

struct Format {
  std::string id;
  int32_t revision = 1;
  std::string vendor_id;
  std::vector<std::string> types;  // kinds of the format, as the catalogue supplies them
  std::string name;
  std::string description;

  Format() = default;
  explicit Format(const nlohmann::json& value);
  void dump(nlohmann::json& value) const;
  bool operator==(const Format&) const = default;
};

// The whole catalogue of vendors, models and formats, in catalogue order; duplicate ids stay as
// they come (the database keeps the first).
struct References {
  std::vector<Vendor> camera_vendors;
  std::vector<Model> camera_models;
  std::vector<Format> camera_formats;

  References() = default;
  // Each list key is walked with the library's range iteration (array elements, object member
  // values, nothing for null, any other value once); every element becomes a record.
  explicit References(const nlohmann::json& value);
  void dump(nlohmann::json& value) const;
  bool operator==(const References&) const = default;
};

}  // namespace velumbra::camera
