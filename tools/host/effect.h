#pragma once
// What an OfxImageEffectHandle points to: an effect descriptor (from describe or describe-in-context) or
// an effect instance, with its properties, parameters and clips. Clips and images live here too.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ofxImageEffect.h"
#include "tools/host/param.h"
#include "tools/host/property_set.h"

namespace velumbra::host {

class Instance;

class Clip {
 public:
  // A descriptor clip.
  Clip(Effect& owner, std::string name);
  // An instance clip copied from a descriptor clip.
  Clip(Effect& owner, const Clip& descriptor);
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  const std::string& name() const { return name_; }
  bool is_descriptor() const { return descriptor_; }
  PropertySet& props() { return props_; }
  const PropertySet& props() const { return props_; }
  Effect& owner() const { return owner_; }
  OfxImageClipHandle handle() { return reinterpret_cast<OfxImageClipHandle>(this); }

 private:
  Effect& owner_;
  std::string name_;
  bool descriptor_;
  PropertySet props_;
  Registration registration_;
};

class Effect {
 public:
  // The descriptor of describe; `plugin_path` is the bundle path given to the plug-in.
  Effect(Host& host, const std::string& plugin_path);
  // The descriptor of describe-in-context, starting from the describe descriptor's properties.
  Effect(const Effect& describe_descriptor, const std::string& context);
  // An instance of a context descriptor; `instance` is the host-side object that drives it.
  Effect(const Effect& context_descriptor, Instance& instance);
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  bool is_descriptor() const { return instance_ == nullptr; }
  Instance* instance() const { return instance_; }
  PropertySet& props() { return props_; }
  const PropertySet& props() const { return props_; }
  ParamSet& params() { return *params_; }
  const ParamSet& params() const { return *params_; }
  Host& host() const { return props_.host(); }

  Clip* define_clip(const std::string& name);  // null when the name is taken
  Clip* find_clip(const std::string& name) const;
  const std::vector<std::unique_ptr<Clip>>& clips() const { return clips_; }

  OfxImageEffectHandle handle() { return reinterpret_cast<OfxImageEffectHandle>(this); }

 private:
  Instance* instance_ = nullptr;
  PropertySet props_;
  std::unique_ptr<ParamSet> params_;
  std::vector<std::unique_ptr<Clip>> clips_;
  Registration registration_;
};

}  // namespace velumbra::host
