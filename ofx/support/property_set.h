#pragma once
// Typed access to one OpenFX property set through the host's property suite. Every failure of
// the host raises Exception::Suite with the host's status, except a write of an optional property
// the host does not know (see optional_properties.h), which is skipped.

#include <string>

#include "ofx/api/ofxCore.h"
#include "ofx/api/ofxProperty.h"

namespace OFX {

class PropertySet {
 public:
  explicit PropertySet(OfxPropertySetHandle handle = nullptr) : handle_(handle) {}

  OfxPropertySetHandle handle() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

  void setString(const char* name, const std::string& value, int index = 0) const;
  void setInt(const char* name, int value, int index = 0) const;
  void setDouble(const char* name, double value, int index = 0) const;
  void setPointer(const char* name, void* value, int index = 0) const;
  void setBool(const char* name, bool value, int index = 0) const { setInt(name, value, index); }
  // Adds a value after the last one of a multi-valued string property.
  void appendString(const char* name, const std::string& value) const { setString(name, value, getDimension(name)); }

  std::string getString(const char* name, int index = 0) const;
  int getInt(const char* name, int index = 0) const;
  double getDouble(const char* name, int index = 0) const;
  void* getPointer(const char* name, int index = 0) const;
  bool getBool(const char* name, int index = 0) const { return getInt(name, index) != 0; }

  // Multi-valued geometry, in the standard's order (x, y; x1, y1, x2, y2).
  OfxPointD getPointD(const char* name) const;
  OfxRectI getRectI(const char* name) const;
  OfxRectD getRectD(const char* name) const;
  void setRectD(const char* name, const OfxRectD& rect) const;

  // For properties that hosts of an older standard may lack: the fallback when the host answers
  // with a failure.
  int getIntOr(const char* name, int fallback, int index = 0) const;
  std::string getStringOr(const char* name, const std::string& fallback) const;

  int getDimension(const char* name) const;
  // Gives the property back its default value (for most multi-valued properties: no values).
  void reset(const char* name) const;

 private:
  OfxPropertySetHandle handle_;
};

}  // namespace OFX
