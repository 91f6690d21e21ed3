#pragma once
// Registration: the plug-in defines OFX::Plugin::getPluginIDs and appends one factory per
// effect; the library exports OfxGetNumberOfPlugins and OfxGetPlugin and routes every action of
// the host to the factory and to the instances it creates.

#include <string>
#include <vector>

#include "ofx/api/ofxCore.h"
#include "ofx/api/ofxImageEffect.h"
#include "ofx/support/enums.h"

namespace OFX {

class ImageEffect;
class ImageEffectDescriptor;

class PluginFactory {
 public:
  PluginFactory() = default;
  PluginFactory(const PluginFactory&) = delete;
  PluginFactory& operator=(const PluginFactory&) = delete;
  virtual ~PluginFactory();

  virtual void load() {}
  virtual void unload() {}
  virtual void describe(ImageEffectDescriptor& descriptor) = 0;
  virtual void describeInContext(ImageEffectDescriptor& descriptor, ContextEnum context) = 0;
  // The new instance, owned by the library from then on (deleted by the destroy action).
  virtual ImageEffect* createInstance(OfxImageEffectHandle handle, ContextEnum context) = 0;

  virtual const std::string& getID() const = 0;
  virtual const std::string& getUID() const = 0;
  virtual unsigned int getMajorVersion() const = 0;
  virtual unsigned int getMinorVersion() const = 0;
  virtual OfxPluginEntryPoint* getMainEntry() = 0;
};

using PluginFactoryArray = std::vector<PluginFactory*>;

namespace Plugin {
// Defined by the plug-in: appends its factories, which must live until the module is unloaded.
// Called once, on the host's first call of OfxGetNumberOfPlugins or OfxGetPlugin.
void getPluginIDs(PluginFactoryArray& factories);
}  // namespace Plugin

namespace Private {
// Runs one effect action for `factory`; never lets an exception out.
OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs,
                    PluginFactory* factory) noexcept;
}  // namespace Private

// Supplies identifier, versions, unique id and the host-callable main entry of `Factory`. One
// object of each Factory type is registered per process.
template <class Factory>
class PluginFactoryHelper : public PluginFactory {
 public:
  PluginFactoryHelper(const std::string& id, unsigned int major, unsigned int minor)
      : id_(id), uid_(id + "-" + std::to_string(major) + "." + std::to_string(minor)), major_(major), minor_(minor) {
    if (!registered_) registered_ = this;  // the first object of the type is the registered one
  }
  ~PluginFactoryHelper() override {
    if (registered_ == this) registered_ = nullptr;
  }

  const std::string& getID() const override { return id_; }
  const std::string& getUID() const override { return uid_; }
  unsigned int getMajorVersion() const override { return major_; }
  unsigned int getMinorVersion() const override { return minor_; }
  OfxPluginEntryPoint* getMainEntry() override { return mainEntry; }

  static OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                             OfxPropertySetHandle outArgs) {
    return Private::mainEntry(action, handle, inArgs, outArgs, registered_);
  }

 private:
  std::string id_;
  std::string uid_;
  unsigned int major_;
  unsigned int minor_;
  // Written by registration, which completes before the host can call the main entry.
  static inline PluginFactory* registered_ = nullptr;
};

}  // namespace OFX
