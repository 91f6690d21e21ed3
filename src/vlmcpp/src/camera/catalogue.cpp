/*
 * Converts camera vendors, models, formats and the set of lists that holds them to and from JSON.
 * The constructors read through read_optional, so a missing key leaves the member at its initial
 * value, while a value of the wrong JSON type raises the library's type error. Each dump writes
 * back just the keys its record has members for, so a key the record does not know is lost on a
 * round trip. References reuses the record constructors and dumps for its three lists.
 */
#include "src/vlmcpp/src/camera/catalogue.h"

#include "src/vlmcpp/src/network/json_fields.h"

namespace velumbra::camera {

using nlohmann::json;
using network::read_optional;

Vendor::Vendor(const json& value) {
  read_optional(value, "id", id);
  read_optional(value, "name", name);
  read_optional(value, "caption", caption);
  read_optional(value, "description", description);
}

void Vendor::dump(json& value) const {
  // Clearing keeps the JSON type: a null or an object ends up as an object holding just these
  // keys, but a string or an array passed in raises a type error at the first key.
  value.clear();
  value["id"] = id;
  value["name"] = name;
  value["caption"] = caption;
  value["description"] = description;
}

Model::Model(const json& value) {
  read_optional(value, "id", id);
  read_optional(value, "name", name);
  read_optional(value, "caption", caption);
  read_optional(value, "description", description);
  read_optional(value, "formats", formats);
  read_optional(value, "vendor_id", vendor_id);
}

void Model::dump(json& value) const {
  value.clear();
  value["id"] = id;
  value["name"] = name;
  value["caption"] = caption;
  value["description"] = description;
  value["formats"] = formats;
  value["vendor_id"] = vendor_id;
}

Format::Format(const json& value) {
  read_optional(value, "id", id);
  read_optional(value, "revision", revision);
  read_optional(value, "vendor_id", vendor_id);
  read_optional(value, "types", types);
  read_optional(value, "name", name);
  read_optional(value, "description", description);
}

void Format::dump(json& value) const {
  value.clear();
  value["id"] = id;
  value["revision"] = revision;
  value["vendor_id"] = vendor_id;
  value["types"] = types;
  value["name"] = name;
  value["description"] = description;
}

namespace {

template <typename Record>
void read_list(const json& value, const char* key, std::vector<Record>& list) {
  if (!value.is_object()) return;
  auto it = value.find(key);
  if (it == value.end()) return;
  // Appends without clearing the list first. A null under the key adds nothing, and an element
  // that is not an object still adds a record, with its members at their initial values.
  for (const json& element : *it) list.emplace_back(element);
}

template <typename Record>
json dump_list(const std::vector<Record>& list) {
  // Starting from an explicit array makes an empty list come out as [] and not as null.
  json array = json::array();
  for (const Record& record : list) {
    json element;
    record.dump(element);
    array.push_back(std::move(element));
  }
  return array;
}

}  // namespace

References::References(const json& value) {
  read_list(value, "camera_formats", camera_formats);
  read_list(value, "camera_models", camera_models);
  read_list(value, "camera_vendors", camera_vendors);
}

void References::dump(json& value) const {
  value.clear();
  value["camera_vendors"] = dump_list(camera_vendors);
  value["camera_models"] = dump_list(camera_models);
  value["camera_formats"] = dump_list(camera_formats);
}

}  // namespace velumbra::camera
