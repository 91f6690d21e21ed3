/*
 * Stores an object's properties in a name-sorted map and gives host code and plug-in code
 * different ways to fail. Host-side calls throw on a missing name or a wrong type, while
 * plug-in-side calls return an OfxStatus and report misuse through the host. Plug-in reads and
 * writes of values pass checked() first, then the extra test in readable() or writable(), and have
 * their index or count tested before any value moves. Each property holds its defaults beside its
 * current values, and plugin_reset() copies the first over the second.
 */
#include "tools/host/property_set.h"

#include <stdexcept>

#include "tools/host/host.h"
#include "tools/host/standard.h"

namespace velumbra::host {

const char* to_string(PropertyType type) {
  switch (type) {
    case PropertyType::pointer: return "pointer";
    case PropertyType::string: return "string";
    case PropertyType::real: return "double";
    case PropertyType::integer: return "int";
  }
  return "?";
}

namespace {

// The variant index is cast straight to the enum, so PropertyType must list its enumerators in the
// order of PropertyValue's alternatives: an int sits at index 3 and reads as integer. Reordering
// one without the other would mislabel values.
PropertyType type_of(const PropertyValue& value) { return static_cast<PropertyType>(value.index()); }

// Gives the filler for gaps opened by an indexed host write. Each return has to build the
// alternative that belongs to the type, since 0 becomes an int and 0.0 a double.
PropertyValue zero_of(PropertyType type) {
  switch (type) {
    case PropertyType::pointer: return static_cast<void*>(nullptr);
    case PropertyType::string: return std::string();
    case PropertyType::real: return 0.0;
    case PropertyType::integer: return 0;
  }
  return 0;
}

}  // namespace

// registration_ is declared last in the class, so it is constructed after the other members and
// destroyed before them. It receives the same address that handle() hands out.
PropertySet::PropertySet(Host& host, std::string description)
    : description_(std::move(description)), registration_(host, this, HandleKind::property_set) {}

// Defining a name again replaces the whole entry, defaults included.
void PropertySet::define(const std::string& name, PropertyType type, int dimension, Access access,
                         std::vector<PropertyValue> values) {
  if (lacks(name)) return;
  for (const auto& value : values)
    if (type_of(value) != type) throw std::logic_error("property " + name + " defined with a mixed type");
  // Dimension 0 skips this test, so a variable-length property may start with no values at all.
  if (dimension > 0 && static_cast<int>(values.size()) != dimension)
    throw std::logic_error("property " + name + " defined with the wrong number of values");
  // The list is stored twice, as the current values and as the defaults, so later writes leave the
  // defaults alone.
  properties_[name] = Property{type, dimension, access, values, values};
}

// A negative dimension means "as many as there are values": {1, 2} gives a fixed dimension of 2.
// An empty list then gives 0, which makes the property variable in length. The double and string
// versions work the same way.
void PropertySet::define_int(const std::string& name, std::vector<int> values, Access access, int dimension) {
  std::vector<PropertyValue> v(values.begin(), values.end());
  define(name, PropertyType::integer, dimension < 0 ? static_cast<int>(v.size()) : dimension, access, v);
}

void PropertySet::define_double(const std::string& name, std::vector<double> values, Access access,
                                int dimension) {
  std::vector<PropertyValue> v(values.begin(), values.end());
  define(name, PropertyType::real, dimension < 0 ? static_cast<int>(v.size()) : dimension, access, v);
}

void PropertySet::define_string(const std::string& name, std::vector<std::string> values, Access access,
                                int dimension) {
  std::vector<PropertyValue> v(values.begin(), values.end());
  define(name, PropertyType::string, dimension < 0 ? static_cast<int>(v.size()) : dimension, access, v);
}

void PropertySet::define_pointer(const std::string& name, void* value, Access access) {
  define(name, PropertyType::pointer, 1, access, {value});
}

void PropertySet::define_all_from(const PropertySet& other, Access access) {
  for (const auto& [name, property] : other.properties_) {
    if (properties_.contains(name)) continue;
    // Current values and defaults are copied separately, so a later reset goes back to the
    // source's defaults, not to the values it held when copied.
    Property copy = property;
    copy.access = access;
    properties_[name] = copy;
  }
}

void PropertySet::set_access(const std::string& name, Access access) {
  // Names the standard lacks are skipped here as in define(); otherwise at() would throw for a
  // property that define() left out.
  if (lacks(name)) return;
  at(name);  // throws with context when undefined
  // at() returns a const reference, so the entry is looked up again to change it.
  properties_.at(name).access = access;
}

const PropertySet::Property& PropertySet::at(const std::string& name) const {
  auto it = properties_.find(name);
  if (it == properties_.end()) throw std::logic_error("host reads undefined property " + name + " of " + description_);
  return it->second;
}

// Counts the values held now, not the declared dimension: a variable-length property with three
// values answers 3, not 0.
int PropertySet::dimension(const std::string& name) const { return static_cast<int>(at(name).values.size()); }

// Nothing is converted. std::get throws std::bad_variant_access when the property has another
// type, and vector::at throws std::out_of_range for a bad index; the other single-value getters
// behave alike.
int PropertySet::get_int(const std::string& name, int index) const {
  return std::get<int>(at(name).values.at(index));
}
double PropertySet::get_double(const std::string& name, int index) const {
  return std::get<double>(at(name).values.at(index));
}
std::string PropertySet::get_string(const std::string& name, int index) const {
  return std::get<std::string>(at(name).values.at(index));
}
void* PropertySet::get_pointer(const std::string& name, int index) const {
  return std::get<void*>(at(name).values.at(index));
}

// The type is tested value by value, so a property without values gives an empty vector whatever
// its type.
std::vector<int> PropertySet::get_ints(const std::string& name) const {
  std::vector<int> out;
  for (const auto& v : at(name).values) out.push_back(std::get<int>(v));
  return out;
}
std::vector<double> PropertySet::get_doubles(const std::string& name) const {
  std::vector<double> out;
  for (const auto& v : at(name).values) out.push_back(std::get<double>(v));
  return out;
}
std::vector<std::string> PropertySet::get_strings(const std::string& name) const {
  std::vector<std::string> out;
  for (const auto& v : at(name).values) out.push_back(std::get<std::string>(v));
  return out;
}

// The checks come before the assignment, so a throw leaves the old values in place. Defaults are
// untouched, and a plug-in's reset therefore discards what is written here.
void PropertySet::set(const std::string& name, std::vector<PropertyValue> values) {
  at(name);  // throws with context when undefined
  Property& property = properties_.at(name);
  for (const auto& value : values)
    if (type_of(value) != property.type) throw std::logic_error("host sets " + name + " with the wrong type");
  if (property.dimension > 0 && static_cast<int>(values.size()) != property.dimension)
    throw std::logic_error("host sets " + name + " with the wrong dimension");
  property.values = std::move(values);
}

void PropertySet::set(const std::string& name, int index, PropertyValue value) {
  at(name);  // throws with context when undefined
  Property& property = properties_.at(name);
  if (type_of(value) != property.type) throw std::logic_error("host sets " + name + " with the wrong type");
  // Writing index 3 of a variable-length int property that holds one value resizes it to four,
  // with zeros at 1 and 2.
  if (index >= static_cast<int>(property.values.size())) property.values.resize(index + 1, zero_of(property.type));
  property.values[index] = std::move(value);
}

// The names come out sorted, because the map keeps its keys in order.
std::vector<std::string> PropertySet::names() const {
  std::vector<std::string> out;
  for (const auto& entry : properties_) out.push_back(entry.first);
  return out;
}

bool PropertySet::lacks(const std::string& name) const {
  return host().options().standard == Standard::plain_1_4 && is_beyond_1_4(name);
}

// Returns the given status unchanged, so a caller can record and answer in one statement. A null
// name is replaced by text because std::string cannot be built from a null pointer.
OfxStatus PropertySet::refuse(const char* function, OfxStatus status, const char* name,
                              const std::string& detail) const {
  host().record(Misuse{function, status, description_, name ? name : "(null)", detail});
  return status;
}

// Sets *status on every path. A null result means that *status is the answer to return to the
// plug-in.
const PropertySet::Property* PropertySet::checked(const char* function, const char* name, PropertyType type,
                                                  OfxStatus* status) const {
  if (name == nullptr) {
    *status = refuse(function, kOfxStatErrUnknown, name, "null property name");
    return nullptr;
  }
  auto it = properties_.find(name);
  if (it == properties_.end()) {
    // Asking whether the host has an extension is how a plug-in finds out: no misuse.
    *status = lacks(name) ? kOfxStatErrUnknown : refuse(function, kOfxStatErrUnknown, name, "no such property");
    return nullptr;
  }
  // Types must match exactly: reading a real property as integer is refused with "property is of
  // type double, not int".
  if (it->second.type != type) {
    *status = refuse(function, kOfxStatErrValue, name,
                     std::string("property is of type ") + to_string(it->second.type) + ", not " + to_string(type));
    return nullptr;
  }
  *status = kOfxStatOK;
  return &it->second;
}

// The plug-in operations call this before they validate anything, so refused calls appear in the
// trace too.
void PropertySet::trace(const char* function, const char* name) const {
  if (host().tracing()) host().trace(Call{function, description_, name ? name : ""});
}

PropertySet::Property* PropertySet::writable(const char* function, const char* name, PropertyType type,
                                             OfxStatus* status) {
  // checked() is const and so returns a const pointer. Casting that away is valid because this
  // method runs on a non-const set, whose entries are not const.
  auto* property = const_cast<Property*>(checked(function, name, type, status));
  if (property && property->access != Access::plugin_writable) {
    *status = refuse(function, kOfxStatErrValue, name, "property is read-only for plug-ins");
    return nullptr;
  }
  return property;
}

const PropertySet::Property* PropertySet::readable(const char* function, const char* name, PropertyType type,
                                                   const void* out, OfxStatus* status) const {
  const Property* property = checked(function, name, type, status);
  // Tested after checked(), so an unknown name or a wrong type is reported ahead of a null
  // pointer.
  if (property && out == nullptr) {
    *status = refuse(function, kOfxStatErrValue, name, "null value pointer");
    return nullptr;
  }
  return property;
}

OfxStatus PropertySet::plugin_set(const char* function, const char* name, int index, PropertyValue value) {
  trace(function, name);
  OfxStatus status;
  Property* property = writable(function, name, type_of(value), &status);
  if (!property) return status;
  const int size = static_cast<int>(property->values.size());
  // A variable-length property grows by one at its end; a fixed one keeps its dimension.
  const int limit = property->dimension > 0 ? property->dimension : size + 1;
  // With two values in a variable-length property the limit is 3: index 2 appends, index 3 is
  // refused. With a fixed dimension of 2, index 2 is refused as well.
  if (index < 0 || index >= limit)
    return refuse(function, kOfxStatErrBadIndex, name,
                  "index " + std::to_string(index) + " outside dimension " + std::to_string(size));
  if (index == size) property->values.push_back(value);
  else property->values[index] = std::move(value);
  return kOfxStatOK;
}

OfxStatus PropertySet::plugin_set_n(const char* function, const char* name, std::vector<PropertyValue> values) {
  trace(function, name);
  // Has to come before values.front() below, which needs at least one element.
  if (values.empty()) return refuse(function, kOfxStatErrBadIndex, name, "count must be at least 1");
  OfxStatus status;
  Property* property = writable(function, name, type_of(values.front()), &status);
  if (!property) return status;
  const int count = static_cast<int>(values.size());
  if (property->dimension > 0 && count > property->dimension)
    return refuse(function, kOfxStatErrBadIndex, name,
                  "count " + std::to_string(count) + " exceeds dimension " + std::to_string(property->dimension));
  if (property->dimension > 0) {
    // A short count overwrites only the front: two values written to a dimension of 4 leave the
    // last two as they were.
    for (int i = 0; i < count; ++i) property->values[i] = values[i];
  } else {
    // A variable-length property takes the new list whole, so it can shrink as well as grow.
    property->values = std::move(values);
  }
  return kOfxStatOK;
}

namespace {

// `out` must point to storage of the C type that matches the value. For a string only the address
// of the stored characters is written, so the caller must not free it.
void write_out(const PropertyValue& value, void* out) {
  switch (type_of(value)) {
    case PropertyType::pointer: *static_cast<void**>(out) = std::get<void*>(value); break;
    case PropertyType::string:
      *static_cast<char**>(out) = const_cast<char*>(std::get<std::string>(value).c_str());
      break;
    case PropertyType::real: *static_cast<double*>(out) = std::get<double>(value); break;
    case PropertyType::integer: *static_cast<int*>(out) = std::get<int>(value); break;
  }
}

// The distance between elements in a caller's array. It must agree with what write_out() stores,
// so a string counts as one pointer, whatever its length.
size_t size_of(PropertyType type) {
  switch (type) {
    case PropertyType::pointer: return sizeof(void*);
    case PropertyType::string: return sizeof(char*);
    case PropertyType::real: return sizeof(double);
    case PropertyType::integer: return sizeof(int);
  }
  return 0;
}

}  // namespace

OfxStatus PropertySet::plugin_get(const char* function, const char* name, int index, PropertyType type,
                                  void* out) const {
  trace(function, name);
  OfxStatus status;
  const Property* property = readable(function, name, type, out, &status);
  if (!property) return status;
  if (index < 0 || index >= static_cast<int>(property->values.size()))
    return refuse(function, kOfxStatErrBadIndex, name,
                  "index " + std::to_string(index) + " outside dimension " +
                      std::to_string(property->values.size()));
  write_out(property->values[index], out);
  return kOfxStatOK;
}

OfxStatus PropertySet::plugin_get_n(const char* function, const char* name, int count, PropertyType type,
                                    void* out) const {
  trace(function, name);
  OfxStatus status;
  const Property* property = readable(function, name, type, out, &status);
  if (!property) return status;
  // A count below the number of values reads just the first ones. A property without values
  // refuses every count.
  if (count <= 0 || count > static_cast<int>(property->values.size()))
    return refuse(function, kOfxStatErrBadIndex, name,
                  "count " + std::to_string(count) + " outside dimension " +
                      std::to_string(property->values.size()));
  auto* bytes = static_cast<unsigned char*>(out);
  // `out` has no element type here, so the offset is computed in bytes: with a 4-byte int, the
  // third value goes to offset 8.
  for (int i = 0; i < count; ++i) write_out(property->values[i], bytes + i * size_of(type));
  return kOfxStatOK;
}

OfxStatus PropertySet::plugin_reset(const char* function, const char* name) {
  trace(function, name);
  if (name == nullptr || !properties_.contains(name))
    return refuse(function, kOfxStatErrUnknown, name, "no such property");
  Property& property = properties_.at(name);
  if (property.access != Access::plugin_writable)
    return refuse(function, kOfxStatErrValue, name, "property is read-only for plug-ins");
  // Restores the length too: a variable-length property defined with one value and grown to three
  // has one again.
  property.values = property.defaults;
  return kOfxStatOK;
}

OfxStatus PropertySet::plugin_dimension(const char* function, const char* name, int* count) const {
  trace(function, name);
  if (name == nullptr || !properties_.contains(name)) {
    // Built directly instead of through refuse(), because this record sets the probe flag.
    host().record(Misuse{function, kOfxStatErrUnknown, description_, name ? name : "(null)", "no such property", true});
    return kOfxStatErrUnknown;
  }
  if (count == nullptr) return refuse(function, kOfxStatErrValue, name, "null count pointer");
  *count = static_cast<int>(properties_.at(name).values.size());
  return kOfxStatOK;
}

}  // namespace velumbra::host
