/*
 * Converts the camera catalogue to and from JSON. Single records go through one field table per
 * type, used by both the constructor and dump, so a key added to a table is read and written
 * alike. The document as a whole goes through read_list and dump_list, which build on those record
 * conversions.
 */
#include "profiles/camera/catalogue.h"

#include "profiles/records/json_fields.h"

namespace velumbra::camera {

using nlohmann::json;

namespace {

using network::Field;

// Reading order of each record's keys.
constexpr std::tuple kVendorFields{
    Field{"id", &Vendor::id},
    Field{"name", &Vendor::name},
    Field{"caption", &Vendor::caption},
    Field{"description", &Vendor::description},
};
constexpr std::tuple kModelFields{
    Field{"id", &Model::id},
    Field{"name", &Model::name},
    Field{"caption", &Model::caption},
    Field{"description", &Model::description},
    Field{"formats", &Model::formats},
    Field{"vendor_id", &Model::vendor_id},
};
constexpr std::tuple kFormatFields{
    Field{"id", &Format::id},
    Field{"revision", &Format::revision},
    Field{"vendor_id", &Format::vendor_id},
    Field{"types", &Format::types},
    Field{"name", &Format::name},
    Field{"description", &Format::description},
};

// Records are appended, and a missing key leaves the list as it is. An element that is not an
// object still counts: [7] gives one record with default values.
template <typename Record>
void read_list(const json& value, const char* key, std::vector<Record>& list) {
  if (!value.is_object()) return;
  auto it = value.find(key);
  if (it == value.end()) return;
  for (const json& element : *it) list.emplace_back(element);
}

template <typename Record>
json dump_list(const std::vector<Record>& list) {
  // Starting from an explicit array makes an empty list come out as [] instead of null.
  json array = json::array();
  for (const Record& record : list) {
    json element;
    record.dump(element);
    array.push_back(std::move(element));
  }
  return array;
}

}  // namespace

Vendor::Vendor(const json& value) { network::read_fields(value, *this, kVendorFields); }
void Vendor::dump(json& value) const { network::write_fields(value, *this, kVendorFields); }

Model::Model(const json& value) { network::read_fields(value, *this, kModelFields); }
void Model::dump(json& value) const { network::write_fields(value, *this, kModelFields); }

Format::Format(const json& value) { network::read_fields(value, *this, kFormatFields); }
void Format::dump(json& value) const { network::write_fields(value, *this, kFormatFields); }

// A type error in one record leaves this constructor, so a document is read whole or not at all.
References::References(const json& value) {
  read_list(value, "camera_formats", camera_formats);
  read_list(value, "camera_models", camera_models);
  read_list(value, "camera_vendors", camera_vendors);
}

void References::dump(json& value) const {
  // clear() empties the value but keeps its JSON type, so the caller must pass null or an object:
  // indexing any other type by key throws.
  value.clear();
  value["camera_vendors"] = dump_list(camera_vendors);
  value["camera_models"] = dump_list(camera_models);
  value["camera_formats"] = dump_list(camera_formats);
}

}  // namespace velumbra::camera
