#pragma once
// Parameter descriptors: what the describe-in-context action declares. Each wraps the property
// set that the host returned from paramDefine; every setter writes one property.

#include <string>

#include "ofx/api/ofxParam.h"
#include "ofx/support/enums.h"
#include "ofx/support/property_set.h"

namespace OFX {

class GroupParamDescriptor;

class ParamDescriptor {
 public:
  ParamDescriptor(const std::string& name, ParamTypeEnum type, OfxPropertySetHandle props);
  ParamDescriptor(const ParamDescriptor&) = delete;
  ParamDescriptor& operator=(const ParamDescriptor&) = delete;
  virtual ~ParamDescriptor() = default;

  const std::string& getName() const { return name_; }
  ParamTypeEnum getType() const { return type_; }
  const PropertySet& getPropertySet() const { return props_; }

  void setLabel(const std::string& label);
  void setShortLabel(const std::string& label);
  void setLongLabel(const std::string& label);
  void setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel);
  void setHint(const std::string& hint);
  void setScriptName(const std::string& name);
  void setIsSecret(bool secret);
  void setEnabled(bool enabled);
  void setParent(const GroupParamDescriptor& group);

 protected:
  PropertySet props_;

 private:
  std::string name_;
  ParamTypeEnum type_;
};

class ValueParamDescriptor : public ParamDescriptor {
 public:
  using ParamDescriptor::ParamDescriptor;
  void setAnimates(bool animates);
  void setEvaluateOnChange(bool evaluate);
  void setIsPersistent(bool persistent);
  void setCanUndo(bool canUndo);
};

class IntParamDescriptor : public ValueParamDescriptor {
 public:
  using ValueParamDescriptor::ValueParamDescriptor;
  void setDefault(int value);
  void setRange(int minimum, int maximum);
  void setDisplayRange(int minimum, int maximum);
};

class BaseDoubleParamDescriptor : public ValueParamDescriptor {
 public:
  using ValueParamDescriptor::ValueParamDescriptor;
  void setDoubleType(DoubleTypeEnum type);
  void setDefaultCoordinateSystem(DefaultCoordinateSystemEnum system);
  void setIncrement(double increment);
  void setDigits(int digits);
};

class DoubleParamDescriptor : public BaseDoubleParamDescriptor {
 public:
  using BaseDoubleParamDescriptor::BaseDoubleParamDescriptor;
  void setDefault(double value);
  void setRange(double minimum, double maximum);
  void setDisplayRange(double minimum, double maximum);
};

class Double2DParamDescriptor : public BaseDoubleParamDescriptor {
 public:
  using BaseDoubleParamDescriptor::BaseDoubleParamDescriptor;
  void setDefault(double x, double y);
  void setRange(double xMinimum, double yMinimum, double xMaximum, double yMaximum);
  void setDisplayRange(double xMinimum, double yMinimum, double xMaximum, double yMaximum);
  void setDimensionLabels(const std::string& x, const std::string& y);
  // Whether the host draws its own on-screen handle for 2D position parameters.
  bool getHostHasNativeOverlayHandle() const;
  // Asks the host to draw that handle for this parameter.
  void setUseHostNativeOverlayHandle(bool use);
};

class BooleanParamDescriptor : public ValueParamDescriptor {
 public:
  using ValueParamDescriptor::ValueParamDescriptor;
  void setDefault(bool value);
};

// A choice whose value is the index of the chosen option.
class ChoiceParamDescriptor : public ValueParamDescriptor {
 public:
  using ValueParamDescriptor::ValueParamDescriptor;
  void setDefault(int index);
  // Appends the option text. The standard has no property for a per-option description, so
  // `label` is accepted (callers pass one) but not handed to the host.
  void appendOption(const std::string& option, const std::string& label = "");
  int getNOptions() const;
  void resetOptions();
};

// A choice whose value is the option's string, so that saved projects survive a reordered list.
class StrChoiceParamDescriptor : public ValueParamDescriptor {
 public:
  using ValueParamDescriptor::ValueParamDescriptor;
  void setDefault(const std::string& value);
  // Appends an option whose stored value is `value` and whose shown text is `label` (the value
  // itself when the label is empty).
  void appendOption(const std::string& value, const std::string& label = "");
  int getNOptions() const;
  void resetOptions();
};

class StringParamDescriptor : public ValueParamDescriptor {
 public:
  using ValueParamDescriptor::ValueParamDescriptor;
  void setDefault(const std::string& value);
  void setStringType(StringTypeEnum type);
};

class GroupParamDescriptor : public ParamDescriptor {
 public:
  using ParamDescriptor::ParamDescriptor;
  void setOpen(bool open);
};

class PageParamDescriptor : public ParamDescriptor {
 public:
  using ParamDescriptor::ParamDescriptor;
  void addChild(const ParamDescriptor& child);
};

class PushButtonParamDescriptor : public ParamDescriptor {
 public:
  using ParamDescriptor::ParamDescriptor;
};

}  // namespace OFX
