/*
 * Reads and writes host properties by name and index, turning the status of each suite call into a
 * plain return or an exception. Single-value writes end in written(), which lets an unknown
 * optional property pass, while reads, getDimension and reset go straight to throwOnFailure. The
 * geometry methods and the fallback reads are built on the single-value ones and so keep the same
 * rules. The suites must be loaded first, because props() looks them up on each call.
 */
#include "ofx/support/property_set.h"

#include "ofx/support/optional_properties.h"
#include "ofx/support/status.h"
#include "ofx/support/suites.h"

namespace OFX {
namespace {
const OfxPropertySuiteV1& props() { return *Private::suites().property; }

// A write the host does not know is skipped for an optional property: the host lacks the feature,
// and describing the effect goes on without it.
void written(OfxStatus status, const char* name) {
  // Both conditions must hold: an optional property still raises on a bad index or handle, and any
  // other property raises on kOfxStatErrUnknown.
  if (status == kOfxStatErrUnknown && Private::is_optional_property(name)) return;
  throwOnFailure(status);
}
}  // namespace

void PropertySet::setString(const char* name, const std::string& value, int index) const {
  written(props().propSetString(handle_, name, index, value.c_str()), name);
}

void PropertySet::setInt(const char* name, int value, int index) const {
  written(props().propSetInt(handle_, name, index, value), name);
}

void PropertySet::setDouble(const char* name, double value, int index) const {
  written(props().propSetDouble(handle_, name, index, value), name);
}

void PropertySet::setPointer(const char* name, void* value, int index) const {
  written(props().propSetPointer(handle_, name, index, value), name);
}

std::string PropertySet::getString(const char* name, int index) const {
  char* value = nullptr;
  throwOnFailure(props().propGetString(handle_, name, index, &value));
  // A null pointer with a success status becomes an empty string, since std::string must not be
  // built from null.
  return value ? std::string(value) : std::string();
}

int PropertySet::getInt(const char* name, int index) const {
  int value = 0;
  throwOnFailure(props().propGetInt(handle_, name, index, &value));
  return value;
}

double PropertySet::getDouble(const char* name, int index) const {
  double value = 0;
  throwOnFailure(props().propGetDouble(handle_, name, index, &value));
  return value;
}

void* PropertySet::getPointer(const char* name, int index) const {
  void* value = nullptr;
  throwOnFailure(props().propGetPointer(handle_, name, index, &value));
  return value;
}

OfxPointD PropertySet::getPointD(const char* name) const { return {getDouble(name, 0), getDouble(name, 1)}; }

OfxRectI PropertySet::getRectI(const char* name) const {
  return {getInt(name, 0), getInt(name, 1), getInt(name, 2), getInt(name, 3)};
}

OfxRectD PropertySet::getRectD(const char* name) const {
  return {getDouble(name, 0), getDouble(name, 1), getDouble(name, 2), getDouble(name, 3)};
}

void PropertySet::setRectD(const char* name, const OfxRectD& rect) const {
  // These are four separate writes, so one that raises leaves the earlier coordinates already
  // written.
  setDouble(name, rect.x1, 0);
  setDouble(name, rect.y1, 1);
  setDouble(name, rect.x2, 2);
  setDouble(name, rect.y2, 3);
}

int PropertySet::getIntOr(const char* name, int fallback, int index) const {
  try {
    return getInt(name, index);
  } catch (const Exception::Suite&) {
    // Only Exception::Suite leads to the fallback. An out-of-memory status arrives as
    // std::bad_alloc, and suites not yet loaded as Exception::HostInadequate; both pass through to
    // the caller.
    return fallback;
  }
}

std::string PropertySet::getStringOr(const char* name, const std::string& fallback) const {
  try {
    return getString(name);
  } catch (const Exception::Suite&) {
    return fallback;
  }
}

int PropertySet::getDimension(const char* name) const {
  int count = 0;
  throwOnFailure(props().propGetDimension(handle_, name, &count));
  return count;
}

void PropertySet::reset(const char* name) const { throwOnFailure(props().propReset(handle_, name)); }

}  // namespace OFX
