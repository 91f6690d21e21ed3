// The property suite: every call goes through the set's checks of name, type, index and access.

#include "tools/host/host.h"
#include "tools/host/suites.h"

namespace velumbra::host {

namespace {

// Maps the typed C entry points onto a few shared helpers that find the PropertySet behind a
// handle and pass the call to it. Setters wrap their arguments in PropertyValue, while getters
// pass an untyped output pointer with a PropertyType tag. The entry point's own name travels along
// as function, so the set can tell which call it is serving. A handle that does not resolve gives
// kOfxStatErrBadHandle before the property is touched.
PropertySet* find(OfxPropertySetHandle handle, const char* function) {
  Host* host = Host::current();
  return host ? host->lookup<PropertySet>(handle, HandleKind::property_set, function) : nullptr;
}

// T decides what the PropertyValue is built from, so strings must arrive as std::string and not as
// a bare char pointer.
template <typename T>
OfxStatus set_one(const char* function, OfxPropertySetHandle handle, const char* name, int index, T value) {
  PropertySet* set = find(handle, function);
  if (!set) return kOfxStatErrBadHandle;
  return set->plugin_set(function, name, index, PropertyValue(value));
}

template <typename T>
OfxStatus set_many(const char* function, OfxPropertySetHandle handle, const char* name, int count, const T* values) {
  PropertySet* set = find(handle, function);
  if (!set) return kOfxStatErrBadHandle;
  // Null values are refused only when there is something to read. A null array with count 0 passes
  // and sends an empty list to the set.
  if (values == nullptr && count > 0) {
    set->host().record(Misuse{function, kOfxStatErrValue, set->description(), name ? name : "", "null values"});
    return kOfxStatErrValue;
  }
  // The values are gathered first and handed over in one call, so plugin_set_n sees the whole list
  // at once.
  std::vector<PropertyValue> list;
  for (int i = 0; i < count; ++i) list.emplace_back(values[i]);
  return set->plugin_set_n(function, name, std::move(list));
}

// The pointer has lost its type, so the tag must match what it really points to:
// PropertyType::real goes with a double, PropertyType::integer with an int. A wrong pair would
// still compile.
OfxStatus get_one(const char* function, OfxPropertySetHandle handle, const char* name, int index, PropertyType type,
                  void* out) {
  PropertySet* set = find(handle, function);
  if (!set) return kOfxStatErrBadHandle;
  return set->plugin_get(function, name, index, type, out);
}

// As in get_one, type and pointer must agree; out must have room for count elements.
OfxStatus get_many(const char* function, OfxPropertySetHandle handle, const char* name, int count, PropertyType type,
                   void* out) {
  PropertySet* set = find(handle, function);
  if (!set) return kOfxStatErrBadHandle;
  return set->plugin_get_n(function, name, count, type, out);
}

OfxStatus propSetPointer(OfxPropertySetHandle h, const char* n, int i, void* v) {
  return set_one("propSetPointer", h, n, i, v);
}
OfxStatus propSetString(OfxPropertySetHandle h, const char* n, int i, const char* v) {
  // A std::string cannot be built from a null pointer, so null is stored as an empty string.
  if (v == nullptr) return set_one("propSetString", h, n, i, std::string());
  return set_one("propSetString", h, n, i, std::string(v));
}
OfxStatus propSetDouble(OfxPropertySetHandle h, const char* n, int i, double v) {
  return set_one("propSetDouble", h, n, i, v);
}
OfxStatus propSetInt(OfxPropertySetHandle h, const char* n, int i, int v) { return set_one("propSetInt", h, n, i, v); }
OfxStatus propSetPointerN(OfxPropertySetHandle h, const char* n, int c, void* const* v) {
  return set_many("propSetPointerN", h, n, c, v);
}
// Copies the C strings into std::string objects first, with null elements becoming empty: "a" and
// null with count 2 give "a" and "".
OfxStatus propSetStringN(OfxPropertySetHandle h, const char* n, int c, const char* const* v) {
  std::vector<std::string> strings;
  for (int i = 0; v && i < c; ++i) strings.emplace_back(v[i] ? v[i] : "");
  // A null array stays null instead of becoming an empty list, so that set_many can refuse it when
  // the count is above zero.
  return set_many("propSetStringN", h, n, c, v ? strings.data() : static_cast<std::string*>(nullptr));
}
OfxStatus propSetDoubleN(OfxPropertySetHandle h, const char* n, int c, const double* v) {
  return set_many("propSetDoubleN", h, n, c, v);
}
OfxStatus propSetIntN(OfxPropertySetHandle h, const char* n, int c, const int* v) {
  return set_many("propSetIntN", h, n, c, v);
}
OfxStatus propGetPointer(OfxPropertySetHandle h, const char* n, int i, void** v) {
  return get_one("propGetPointer", h, n, i, PropertyType::pointer, v);
}
// The caller supplies the address of a char pointer, not a buffer to fill, which is why no buffer
// size is passed.
OfxStatus propGetString(OfxPropertySetHandle h, const char* n, int i, char** v) {
  return get_one("propGetString", h, n, i, PropertyType::string, v);
}
OfxStatus propGetDouble(OfxPropertySetHandle h, const char* n, int i, double* v) {
  return get_one("propGetDouble", h, n, i, PropertyType::real, v);
}
OfxStatus propGetInt(OfxPropertySetHandle h, const char* n, int i, int* v) {
  return get_one("propGetInt", h, n, i, PropertyType::integer, v);
}
OfxStatus propGetPointerN(OfxPropertySetHandle h, const char* n, int c, void** v) {
  return get_many("propGetPointerN", h, n, c, PropertyType::pointer, v);
}
OfxStatus propGetStringN(OfxPropertySetHandle h, const char* n, int c, char** v) {
  return get_many("propGetStringN", h, n, c, PropertyType::string, v);
}
OfxStatus propGetDoubleN(OfxPropertySetHandle h, const char* n, int c, double* v) {
  return get_many("propGetDoubleN", h, n, c, PropertyType::real, v);
}
OfxStatus propGetIntN(OfxPropertySetHandle h, const char* n, int c, int* v) {
  return get_many("propGetIntN", h, n, c, PropertyType::integer, v);
}
// Needs no type tag, as the set finds the property by name alone.
OfxStatus propReset(OfxPropertySetHandle h, const char* n) {
  PropertySet* set = find(h, "propReset");
  return set ? set->plugin_reset("propReset", n) : kOfxStatErrBadHandle;
}
OfxStatus propGetDimension(OfxPropertySetHandle h, const char* n, int* count) {
  PropertySet* set = find(h, "propGetDimension");
  return set ? set->plugin_dimension("propGetDimension", n, count) : kOfxStatErrBadHandle;
}

// Filled by position. Several of these functions differ only in pointer types, so keep the order
// of the OfxPropertySuiteV1 declaration when editing the list.
const OfxPropertySuiteV1 suite = {
    propSetPointer,  propSetString,  propSetDouble,  propSetInt,     propSetPointerN,  propSetStringN,
    propSetDoubleN,  propSetIntN,    propGetPointer, propGetString,  propGetDouble,    propGetInt,
    propGetPointerN, propGetStringN, propGetDoubleN, propGetIntN,    propReset,        propGetDimension,
};

}  // namespace

const OfxPropertySuiteV1* property_suite() { return &suite; }

}  // namespace velumbra::host
