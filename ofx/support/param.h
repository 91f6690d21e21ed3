#pragma once
// Parameter instances of an effect instance, and the parameter set that fetches them. The
// handles belong to the parameter set; callers keep plain pointers and never free them.

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "ofx/api/ofxParam.h"
#include "ofx/support/enums.h"
#include "ofx/support/property_set.h"

namespace OFX {

class Param {
 public:
  Param(const std::string& name, ParamTypeEnum type, OfxParamHandle handle, OfxPropertySetHandle props);
  Param(const Param&) = delete;
  Param& operator=(const Param&) = delete;
  virtual ~Param() = default;

  const std::string& getName() const { return name_; }
  ParamTypeEnum getType() const { return type_; }
  OfxParamHandle getHandle() const { return handle_; }
  const PropertySet& getPropertySet() const { return props_; }

  std::string getLabel() const;
  void setLabel(const std::string& label);
  void setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel);
  std::string getHint() const;
  void setHint(const std::string& hint);
  bool getIsEnabled() const;
  void setEnabled(bool enabled);
  bool getIsSecret() const;
  void setIsSecret(bool secret);

 protected:
  PropertySet props_;
  OfxParamHandle handle_;

 private:
  std::string name_;
  ParamTypeEnum type_;
};

class ValueParam : public Param {
 public:
  using Param::Param;
  bool getIsAnimating() const;
  unsigned int getNumKeys() const;
  void deleteKeyAtTime(double time);
  void deleteAllKeys();

 protected:
  // The variadic parameter suite calls, checked.
  template <typename... Out>
  void get(Out*... out) const;
  template <typename... Out>
  void getAtTime(double time, Out*... out) const;
  template <typename... In>
  void set(In... in);
  template <typename... In>
  void setAtTime(double time, In... in);
};

class IntParam : public ValueParam {
 public:
  using ValueParam::ValueParam;
  int getValue() const;
  void getValue(int& value) const { value = getValue(); }
  int getValueAtTime(double time) const;
  void getValueAtTime(double time, int& value) const { value = getValueAtTime(time); }
  void setValue(int value);
  void setValueAtTime(double time, int value);
  int getDefault() const;
  void setDefault(int value);
  void setRange(int minimum, int maximum);
  void setDisplayRange(int minimum, int maximum);
};

class DoubleParam : public ValueParam {
 public:
  using ValueParam::ValueParam;
  double getValue() const;
  void getValue(double& value) const { value = getValue(); }
  double getValueAtTime(double time) const;
  void getValueAtTime(double time, double& value) const { value = getValueAtTime(time); }
  void setValue(double value);
  void setValueAtTime(double time, double value);
  double getDefault() const;
  void setDefault(double value);
  void setRange(double minimum, double maximum);
  void setDisplayRange(double minimum, double maximum);
};

class Double2DParam : public ValueParam {
 public:
  using ValueParam::ValueParam;
  OfxPointD getValue() const;
  void getValue(double& x, double& y) const;
  OfxPointD getValueAtTime(double time) const;
  void getValueAtTime(double time, double& x, double& y) const;
  void setValue(double x, double y);
  void setValue(const OfxPointD& value) { setValue(value.x, value.y); }
  void setValueAtTime(double time, double x, double y);
  void setDefault(double x, double y);
  // Whether the host draws its own on-screen handle for this parameter.
  bool getHostHasNativeOverlayHandle() const;
};

class BooleanParam : public ValueParam {
 public:
  using ValueParam::ValueParam;
  bool getValue() const;
  void getValue(bool& value) const { value = getValue(); }
  bool getValueAtTime(double time) const;
  void getValueAtTime(double time, bool& value) const { value = getValueAtTime(time); }
  void setValue(bool value);
  void setValueAtTime(double time, bool value);
  bool getDefault() const;
  void setDefault(bool value);
};

class ChoiceParam : public ValueParam {
 public:
  using ValueParam::ValueParam;
  int getValue() const;
  void getValue(int& value) const { value = getValue(); }
  int getValueAtTime(double time) const;
  void getValueAtTime(double time, int& value) const { value = getValueAtTime(time); }
  void setValue(int index);
  void setValueAtTime(double time, int index);
  int getDefault() const;
  void setDefault(int index);

  int getNOptions() const;
  // The option text at `index`; raises Exception::Suite(kOfxStatErrBadIndex) outside the list.
  std::string getOption(int index) const;
  void getOption(int index, std::string& option) const { option = getOption(index); }
  void appendOption(const std::string& option, const std::string& label = "");
  void setOption(int index, const std::string& option);
  void resetOptions();
};

class StrChoiceParam : public ValueParam {
 public:
  using ValueParam::ValueParam;
  std::string getValue() const;
  void getValue(std::string& value) const { value = getValue(); }
  std::string getValueAtTime(double time) const;
  void getValueAtTime(double time, std::string& value) const { value = getValueAtTime(time); }
  void setValue(const std::string& value);
  void setValueAtTime(double time, const std::string& value);
  std::string getDefault() const;
  void setDefault(const std::string& value);

  int getNOptions() const;
  std::string getOptionValue(int index) const;  // the stored value
  std::string getOptionLabel(int index) const;  // the shown text
  void appendOption(const std::string& value, const std::string& label = "");
  void resetOptions();
};

class StringParam : public ValueParam {
 public:
  using ValueParam::ValueParam;
  std::string getValue() const;
  void getValue(std::string& value) const { value = getValue(); }
  std::string getValueAtTime(double time) const;
  void getValueAtTime(double time, std::string& value) const { value = getValueAtTime(time); }
  void setValue(const std::string& value);
  void setValueAtTime(double time, const std::string& value);
  std::string getDefault() const;
  void setDefault(const std::string& value);
};

class GroupParam : public Param {
 public:
  using Param::Param;
};

class PageParam : public Param {
 public:
  using Param::Param;
};

class PushButtonParam : public Param {
 public:
  using Param::Param;
};

// The parameters of one effect instance. Fetched parameters are kept for the instance's life,
// so fetching a name twice returns the same object.
class ParamSet {
 public:
  // `known`: the names the set has, when known without asking the host (see described_params.h).
  explicit ParamSet(OfxParamSetHandle handle, std::shared_ptr<const std::set<std::string>> known = nullptr)
      : handle_(handle), known_(std::move(known)) {}
  ParamSet(const ParamSet&) = delete;
  ParamSet& operator=(const ParamSet&) = delete;
  virtual ~ParamSet();

  OfxParamSetHandle getParamSetHandle() const { return handle_; }

  // True when the instance has a parameter of that name; never raises for an absent name.
  bool paramExists(const std::string& name) const;
  ParamTypeEnum getParamType(const std::string& name) const;

  // Each raises Exception::Suite when the host has no such parameter and Exception::TypeRequest
  // when it has one of another kind.
  IntParam* fetchIntParam(const std::string& name);
  DoubleParam* fetchDoubleParam(const std::string& name);
  Double2DParam* fetchDouble2DParam(const std::string& name);
  BooleanParam* fetchBooleanParam(const std::string& name);
  ChoiceParam* fetchChoiceParam(const std::string& name);
  StrChoiceParam* fetchStrChoiceParam(const std::string& name);
  StringParam* fetchStringParam(const std::string& name);
  GroupParam* fetchGroupParam(const std::string& name);
  PageParam* fetchPageParam(const std::string& name);
  PushButtonParam* fetchPushButtonParam(const std::string& name);

  // Groups the value changes that follow into one undoable step of the host.
  void beginEditBlock(const std::string& name);
  void endEditBlock();

 private:
  template <typename T>
  T* fetch(const std::string& name, ParamTypeEnum type);

  OfxParamSetHandle handle_;
  std::shared_ptr<const std::set<std::string>> known_;
  mutable std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Param>> params_;
};

// Opens an edit block for its lifetime, so that an exception between the value changes still
// closes it.
class EditBlock {
 public:
  EditBlock(ParamSet& set, const std::string& name) : set_(set) { set_.beginEditBlock(name); }
  ~EditBlock() {
    try {
      set_.endEditBlock();
    } catch (...) {
      // Closing can only fail on a host that already dropped the block.
    }
  }
  EditBlock(const EditBlock&) = delete;
  EditBlock& operator=(const EditBlock&) = delete;

 private:
  ParamSet& set_;
};

}  // namespace OFX
