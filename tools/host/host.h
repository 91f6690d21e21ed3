#pragma once
// The project's own OpenFX host: loads plug-in bundles through their C entry points, hands them the
// host's suites, and keeps what a test needs to judge a plug-in: the messages it posted, the calls the
// host refused (misuse) and, when tracing, every suite call.
//
// One Host exists at a time in a process, as with a host application: the suites are plain C functions
// and find their host through Host::current().

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/error.h"
#include "ofxCore.h"
#include "tools/host/handles.h"
#include "tools/host/opencl.h"
#include "tools/host/property_set.h"
#include "tools/host/records.h"
#include "tools/host/standard.h"

namespace velumbra::host {

class Binary;
class Plugin;

// Where the CPU images of a render start and how their rows are laid out. The defaults give packed
// rows from (0, 0); tests move the origin and pad the rows to catch a plug-in that ignores them.
struct ImageLayout {
  int x_origin = 0;
  int y_origin = 0;
  int row_padding = 0;  // bytes added after each row
};

struct HostOptions {
  std::string name = "org.velumbra.render";
  std::string label = "Velumbra Render";
  std::vector<int> version{4, 1, 0};
  bool trace = false;  // record every suite call in calls()
  ImageLayout layout;
  Standard standard = Standard::extended;
};

// An object a suite creates for the plug-in (image memory, a mutex): owned by the host until the
// plug-in frees it, or until the host goes.
class SuiteObject {
 public:
  virtual ~SuiteObject() = default;
};

// What a binary says about one of its plug-ins, before any action.
struct PluginInfo {
  std::string id;
  std::string api;
  int api_version = 0;
  unsigned major = 0;
  unsigned minor = 0;
};

class Host {
 public:
  // Fails when another Host exists in the process.
  static Expected<std::unique_ptr<Host>> create(HostOptions options = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The bundles (folders named *.ofx.bundle) directly inside the folders and inside every folder of
  // OFX_PLUGIN_PATH (colon-separated), in that order, without duplicates.
  static std::vector<std::filesystem::path> find_bundles(const std::vector<std::filesystem::path>& folders);
  // The binary of a bundle: the one Contents/Linux-x86-64/*.ofx file.
  static Expected<std::filesystem::path> bundle_binary(const std::filesystem::path& bundle);

  // The plug-ins of a bundle's binary (the binary stays loaded).
  Expected<std::vector<PluginInfo>> list_plugins(const std::filesystem::path& bundle);
  // Loads the bundle, gives the plug-in the host, sends load and describe. An empty id takes the
  // binary's first image effect plug-in. The plug-in stays loaded until the Host goes; unload is sent
  // then.
  Expected<Plugin*> load_plugin(const std::filesystem::path& bundle, const std::string& id = "");

  PropertySet& props() { return props_; }
  const HostOptions& options() const { return options_; }
  OfxHost* ofx_host() { return &ofx_host_; }

  std::vector<Message> messages() const;
  std::vector<Misuse> misuse() const;
  std::vector<Call> calls() const;
  void clear_records();

  // The host's own OpenCL context and queue, created on first use.
  Expected<OpenClContext*> opencl();

  // Used by the suites.
  static Host* current();
  void record(Misuse misuse);
  void post(Message message);
  void trace(Call call);
  bool tracing() const { return options_.trace; }
  const void* fetch_suite(const char* name, int version);

  void register_handle(const void* address, HandleKind kind);
  void unregister_handle(const void* address, HandleKind kind);
  // The object behind a handle of the given kind, else null (a misuse is recorded for `function`).
  template <typename T>
  T* lookup(const void* handle, HandleKind kind, const char* function) {
    return static_cast<T*>(const_cast<void*>(checked_handle(handle, kind, function)));
  }

  // General memory of the memory suite.
  void* allocate(size_t bytes);
  bool release(void* data);
  // Objects of the suites, registered as handles of `kind`.
  void* adopt(std::unique_ptr<SuiteObject> object, const void* handle, HandleKind kind);
  // False when the handle is not a live object of that kind.
  bool destroy(const void* handle, HandleKind kind);

 private:
  explicit Host(HostOptions options);
  const void* checked_handle(const void* handle, HandleKind kind, const char* function);
  Expected<Binary*> open_binary(const std::filesystem::path& bundle);

  HostOptions options_;
  mutable std::mutex records_mutex_;
  std::vector<Message> messages_;
  std::vector<Misuse> misuse_;
  std::vector<Call> calls_;

  mutable std::shared_mutex handles_mutex_;
  // One address may be two handles: an object and its first member.
  std::set<std::pair<const void*, HandleKind>> handles_;

  std::mutex memory_mutex_;
  std::unordered_map<void*, size_t> allocations_;

  std::unordered_map<const void*, std::unique_ptr<SuiteObject>> suite_objects_;

  std::mutex opencl_mutex_;
  std::unique_ptr<OpenClContext> opencl_;

  PropertySet props_;
  OfxHost ofx_host_;
  // Declared last: plug-ins are unloaded and binaries closed before the records and handles go.
  std::map<std::filesystem::path, std::unique_ptr<Binary>> binaries_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
};

}  // namespace velumbra::host
