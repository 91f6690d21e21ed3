#pragma once
// A property set as the host keeps it: named, typed, dimensioned values. The host defines every
// property an object has before the plug-in sees it; the plug-in-facing operations check name, type,
// index and write access, answer with the standard status and record every refusal as a misuse.

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "ofxCore.h"
#include "tools/host/handles.h"

namespace velumbra::host {

enum class PropertyType { pointer, string, real, integer };

const char* to_string(PropertyType type);

using PropertyValue = std::variant<void*, std::string, double, int>;

// Who may write a property through the suite.
enum class Access { host_only, plugin_writable };

class PropertySet {
 public:
  // `description` names the object in misuse records ("effect descriptor", "parameter 'gain'").
  PropertySet(Host& host, std::string description);
  PropertySet(const PropertySet&) = delete;
  PropertySet& operator=(const PropertySet&) = delete;

  // Host side. `dimension` 0 means variable length; values give the initial values.
  void define(const std::string& name, PropertyType type, int dimension, Access access,
              std::vector<PropertyValue> values);
  void define_int(const std::string& name, std::vector<int> values, Access access = Access::host_only,
                  int dimension = -1);
  void define_double(const std::string& name, std::vector<double> values, Access access = Access::host_only,
                     int dimension = -1);
  void define_string(const std::string& name, std::vector<std::string> values,
                     Access access = Access::host_only, int dimension = -1);
  void define_pointer(const std::string& name, void* value, Access access = Access::host_only);
  // Copies every property of `other` that this set does not have yet.
  void define_all_from(const PropertySet& other, Access access);
  void set_access(const std::string& name, Access access);

  bool has(const std::string& name) const { return properties_.contains(name); }
  // Whether the host's standard lacks the property: defining it does nothing, and a plug-in that
  // names it is answered kOfxStatErrUnknown.
  bool lacks(const std::string& name) const;
  int dimension(const std::string& name) const;
  int get_int(const std::string& name, int index = 0) const;
  double get_double(const std::string& name, int index = 0) const;
  std::string get_string(const std::string& name, int index = 0) const;
  void* get_pointer(const std::string& name, int index = 0) const;
  std::vector<int> get_ints(const std::string& name) const;
  std::vector<double> get_doubles(const std::string& name) const;
  std::vector<std::string> get_strings(const std::string& name) const;
  // Host writes bypass write access but keep type and dimension.
  void set(const std::string& name, std::vector<PropertyValue> values);
  void set(const std::string& name, int index, PropertyValue value);
  std::vector<std::string> names() const;

  // Plug-in side, behind the property suite.
  OfxStatus plugin_set(const char* function, const char* name, int index, PropertyValue value);
  OfxStatus plugin_set_n(const char* function, const char* name, std::vector<PropertyValue> values);
  // `out` receives the value; strings point into this set and stay valid until the property changes.
  OfxStatus plugin_get(const char* function, const char* name, int index, PropertyType type, void* out) const;
  OfxStatus plugin_get_n(const char* function, const char* name, int count, PropertyType type, void* out) const;
  OfxStatus plugin_reset(const char* function, const char* name);
  OfxStatus plugin_dimension(const char* function, const char* name, int* count) const;

  const std::string& description() const { return description_; }
  OfxPropertySetHandle handle() { return reinterpret_cast<OfxPropertySetHandle>(this); }
  Host& host() const { return registration_.host(); }

 private:
  struct Property {
    PropertyType type;
    int dimension;  // 0: variable
    Access access;
    std::vector<PropertyValue> values;
    std::vector<PropertyValue> defaults;
  };

  const Property& at(const std::string& name) const;
  // The property if the plug-in may use it with this type, else the refusal is recorded.
  const Property* checked(const char* function, const char* name, PropertyType type, OfxStatus* status) const;
  // The same for a plug-in write: the property must also be writable by plug-ins.
  Property* writable(const char* function, const char* name, PropertyType type, OfxStatus* status);
  // The same for a plug-in read: `out` must also be a place to write the value to.
  const Property* readable(const char* function, const char* name, PropertyType type, const void* out,
                           OfxStatus* status) const;
  void trace(const char* function, const char* name) const;
  OfxStatus refuse(const char* function, OfxStatus status, const char* name, const std::string& detail) const;

  std::string description_;
  std::map<std::string, Property> properties_;
  Registration registration_;
};

}  // namespace velumbra::host
