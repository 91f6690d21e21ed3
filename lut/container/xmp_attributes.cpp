/*
 * Keeps Exiv2 values in an owning map and reads them back through clones. The typed readings all
 * go through get, so an absent key, a null value and a failed clone end alike in the fallback: the
 * caller's default, the present time or false. The JSON pair carries the map through the cache as
 * text.
 */
#include "lut/container/xmp_attributes.h"

#include <stdexcept>

#include "core/time.h"
#include "lut/container/xmp_parser.h"

namespace velumbra::xmp {

Attributes::Attributes(const Attributes& other) {
  for (const auto& [key, value] : other.values_) values_.emplace(key, clone(*value));
}

Attributes& Attributes::operator=(const Attributes& other) {
  // The copy is complete before the move assignment touches this object, so a clone that throws
  // leaves the old attributes in place.
  if (this != &other) *this = Attributes(other);
  return *this;
}

void Attributes::set(const std::string& key, std::unique_ptr<Exiv2::Value> value) {
  values_[key] = std::move(value);
}

std::unique_ptr<Exiv2::Value> Attributes::get(const std::string& key) const {
  try {
    const auto found = values_.find(key);
    if (found == values_.end() || !found->second) return nullptr;
    return clone(*found->second);
  } catch (...) {
    return nullptr;
  }
}

std::string Attributes::text(const std::string& key, const std::string& otherwise) const {
  const auto value = get(key);
  return value ? value->toString() : otherwise;
}

int Attributes::integer(const std::string& key, int otherwise) const {
  const auto value = get(key);
  return value ? static_cast<int>(value->toLong(0)) : otherwise;
}

float Attributes::real(const std::string& key, float otherwise) const {
  const auto value = get(key);
  return value ? value->toFloat(0) : otherwise;
}

time_t Attributes::time(const std::string& key) const {
  const auto value = get(key);
  // Before "::" the compiler looks up only namespaces and types, so time:: finds the namespace and
  // not this method; the C function needs its leading "::".
  return value ? time::get_iso8601_time(value->toString()) : ::time(nullptr);
}

bool Attributes::flag(const std::string& key) const {
  const auto value = get(key);
  return value && value->toString() == "True";
}

nlohmann::json Attributes::to_json() const {
  nlohmann::json meta = nlohmann::json::array();
  for (const auto& [key, value] : values_) {
    meta.push_back({{"key", key}, {"type_id", static_cast<int>(value->typeId())}, {"value", value->toString()}});
  }
  return meta;
}

Attributes Attributes::from_json(const nlohmann::json& meta) {
  if (!meta.is_array()) throw std::runtime_error("the cache member \"meta\" is not an array");
  Attributes attributes;
  for (const nlohmann::json& element : meta) {
    // The stored type_id is not read back, and a repeated key keeps its last value.
    attributes.set(element.at("key").get<std::string>(),
                   std::make_unique<Exiv2::XmpTextValue>(element.at("value").get<std::string>()));
  }
  return attributes;
}

}  // namespace velumbra::xmp
