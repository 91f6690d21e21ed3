#pragma once
// One plug-in of a loaded binary: its actions as the host sends them, its descriptors, its instances.

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/error.h"
#include "ofxImageEffect.h"
#include "tools/host/effect.h"
#include "tools/host/host.h"

namespace velumbra::host {

class Instance;

// A dlopen'ed plug-in binary; closed when it goes.
class Binary {
 public:
  static Expected<std::unique_ptr<Binary>> open(const std::filesystem::path& path);
  ~Binary();
  Binary(const Binary&) = delete;
  Binary& operator=(const Binary&) = delete;

  int count() const { return count_; }
  OfxPlugin* plugin(int index) const { return get_plugin_(index); }
  const std::filesystem::path& path() const { return path_; }

 private:
  Binary() = default;
  void* library_ = nullptr;
  std::filesystem::path path_;
  int count_ = 0;
  OfxGetPluginFunc get_plugin_ = nullptr;
};

struct InstanceOptions {
  double project_width = 1920;
  double project_height = 1080;
  double frame_rate = 24;
  double duration = 1;  // frames
  bool interactive = false;
};

class Plugin {
 public:
  Plugin(Host& host, OfxPlugin& plugin, std::filesystem::path bundle);
  // Sends unload when load succeeded.
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // setHost, load and describe; called once by the Host.
  Error load();

  std::string id() const { return plugin_.pluginIdentifier; }
  unsigned major() const { return plugin_.pluginVersionMajor; }
  unsigned minor() const { return plugin_.pluginVersionMinor; }
  Host& host() const { return host_; }
  const std::filesystem::path& bundle() const { return bundle_; }

  // The descriptor filled by describe.
  Effect& descriptor() { return *descriptor_; }
  std::vector<std::string> contexts() const;
  // Sends describe-in-context once per context; later calls return the same descriptor.
  Expected<Effect*> describe_in_context(const std::string& context);
  // Describes the context when needed, then creates an instance (create-instance action, then the
  // clip preferences). The instance sends destroy-instance when it goes; it must go before the Host.
  Expected<std::unique_ptr<Instance>> create_instance(const std::string& context, InstanceOptions options = {});
  // A project reopened: a new instance of `saved`'s context and options whose persistent
  // parameters hold `saved`'s values and keys before create-instance, as a host loads them from
  // its project file; the others keep their defaults.
  Expected<std::unique_ptr<Instance>> reopen_instance(const Instance& saved);

  // Sends one action; the status as the plug-in returned it.
  OfxStatus call(const char* action, const void* handle, PropertySet* in, PropertySet* out);
  // The failure of an action as an Error carrying the status name and the messages the plug-in posted
  // since `first_message`.
  Error action_error(const char* action, OfxStatus status, size_t first_message) const;

 private:
  Expected<std::unique_ptr<Instance>> make_instance(const std::string& context, const InstanceOptions& options,
                                                    const Instance* saved);

  Host& host_;
  OfxPlugin& plugin_;
  std::filesystem::path bundle_;
  bool loaded_ = false;
  std::unique_ptr<Effect> descriptor_;
  std::map<std::string, std::unique_ptr<Effect>> context_descriptors_;
};

}  // namespace velumbra::host
