/*
 * Runs the host side of OpenFX: it finds and opens plug-in bundles, hands out suites, and keeps
 * track of the handles and memory that plug-ins use. One host at a time is installed in
 * current_host, through which the plain C fetchSuite callback finds its way back to the object.
 * Binaries and plug-ins are opened on demand and kept until the host is destroyed. Messages,
 * misuse and traced calls are collected as records for later inspection. Handles, memory, records
 * and the OpenCL context are guarded by separate mutexes.
 */
#include "tools/host/host.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "ofxGPURender.h"
#include "ofxImageEffect.h"
#include "tools/host/plugin.h"
#include "tools/host/suites.h"

namespace velumbra::host {

namespace {

// The C callback receives just a property set handle and no pointer to the Host, so the object is
// reached through this process-wide slot.
std::atomic<Host*> current_host{nullptr};

const void* fetch_suite_entry(OfxPropertySetHandle host, const char* name, int version) {
  Host* h = Host::current();
  if (h == nullptr) return nullptr;
  // A wrong host handle is put on record, yet the request is still answered, so the plug-in can
  // carry on and show further misuse.
  if (reinterpret_cast<PropertySet*>(host) != &h->props())
    h->record(Misuse{"fetchSuite", kOfxStatErrBadHandle, "host", name ? name : "(null)",
                     "the host handle is not the one given in setHost"});
  return h->fetch_suite(name, version);
}

std::vector<std::string> split_path_list(const char* list) {
  std::vector<std::string> out;
  if (list == nullptr) return out;
  std::stringstream stream(list);
  std::string item;
  // Empty items are dropped: "/a::/b" gives /a and /b. An unset variable arrives as null and gives
  // an empty list.
  while (std::getline(stream, item, ':'))
    if (!item.empty()) out.push_back(item);
  return out;
}

}  // namespace

// The constructor and destructor pass the same address and kind, so the entry made here is the one
// removed when the owning object dies.
Registration::Registration(Host& host, const void* address, HandleKind kind)
    : host_(host), address_(address), kind_(kind) {
  host_.register_handle(address, kind);
}

Registration::~Registration() { host_.unregister_handle(address_, kind_); }

Expected<std::unique_ptr<Host>> Host::create(HostOptions options) {
  // The host is fully built before the slot is claimed. If the slot is taken, the new host is
  // destroyed on return, and its destructor leaves the installed one in place.
  std::unique_ptr<Host> host(new Host(std::move(options)));
  Host* none = nullptr;
  // Compare and exchange in one step, so that of two threads creating a host at the same time just
  // one succeeds.
  if (!current_host.compare_exchange_strong(none, host.get()))
    return std::unexpected(Error(CommonError::exception, "an OpenFX host already exists in this process"));
  return host;
}

// Describes the host to plug-ins. The set is host-only throughout: plug-ins can read these answers
// but not change them. The values have to agree with what the host does elsewhere, such as the
// float RGBA that instance clips report and the OpenCL context from opencl().
Host::Host(HostOptions options) : options_(std::move(options)), props_(*this, "host") {
  auto w = Access::host_only;
  props_.define_string(kOfxPropType, {kOfxTypeImageEffectHost}, w);
  props_.define_string(kOfxPropName, {options_.name}, w);
  props_.define_string(kOfxPropLabel, {options_.label}, w);
  props_.define_int(kOfxPropVersion, options_.version, w, 0);
  props_.define_string(kOfxPropVersionLabel, {[this] {
                         std::string label;
                         // Joins the parts with dots, so a version of 2, 0, 1 becomes "2.0.1" and
                         // an empty version gives an empty label.
                         for (int part : options_.version) label += (label.empty() ? "" : ".") + std::to_string(part);
                         return label;
                       }()},
                       w);
  props_.define_int(kOfxPropAPIVersion, {1, 4}, w, 0);
  props_.define_pointer(kOfxPropHostOSHandle, nullptr, w);
  props_.define_int(kOfxImageEffectHostPropIsBackground, {1}, w);
  props_.define_int(kOfxImageEffectPropSupportsOverlays, {1}, w);
  props_.define_int(kOfxImageEffectPropSupportsMultiResolution, {0}, w);
  props_.define_int(kOfxImageEffectPropSupportsTiles, {0}, w);
  props_.define_int(kOfxImageEffectPropTemporalClipAccess, {0}, w);
  props_.define_string(kOfxImageEffectPropSupportedComponents, {kOfxImageComponentRGBA}, w, 0);
  props_.define_string(kOfxImageEffectPropSupportedContexts,
                       {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}, w, 0);
  props_.define_string(kOfxImageEffectPropSupportedPixelDepths, {kOfxBitDepthFloat}, w, 0);
  props_.define_int(kOfxImageEffectPropSupportsMultipleClipDepths, {0}, w);
  props_.define_int(kOfxImageEffectPropSupportsMultipleClipPARs, {0}, w);
  props_.define_int(kOfxImageEffectPropSetableFrameRate, {0}, w);
  props_.define_int(kOfxImageEffectPropSetableFielding, {0}, w);
  props_.define_int(kOfxImageEffectInstancePropSequentialRender, {2}, w);
  props_.define_string(kOfxImageEffectHostPropNativeOrigin, {kOfxHostNativeOriginBottomLeft}, w);
  props_.define_int(kOfxImageEffectPropRenderQualityDraft, {0}, w);
  props_.define_int(kOfxParamHostPropSupportsCustomInteract, {0}, w);
  props_.define_int(kOfxParamHostPropSupportsCustomAnimation, {0}, w);
  props_.define_int(kOfxParamHostPropSupportsStringAnimation, {0}, w);
  props_.define_int(kOfxParamHostPropSupportsBooleanAnimation, {0}, w);
  props_.define_int(kOfxParamHostPropSupportsChoiceAnimation, {0}, w);
  props_.define_int(kOfxParamHostPropSupportsStrChoice, {1}, w);
  props_.define_int(kOfxParamHostPropSupportsStrChoiceAnimation, {0}, w);
  props_.define_int(kOfxParamHostPropSupportsParametricAnimation, {0}, w);
  props_.define_int(kOfxParamHostPropMaxParameters, {-1}, w);
  props_.define_int(kOfxParamHostPropMaxPages, {-1}, w);
  props_.define_int(kOfxParamHostPropPageRowColumnCount, {0, 0}, w);
  props_.define_string(kOfxImageEffectPropOpenGLRenderSupported, {"false"}, w);
  props_.define_string(kOfxImageEffectPropOpenCLRenderSupported, {"true"}, w);
  props_.define_string(kOfxImageEffectPropOpenCLSupported, {"false"}, w);
  props_.define_string(kOfxImageEffectPropCudaRenderSupported, {"false"}, w);
  props_.define_string(kOfxImageEffectPropCudaStreamSupported, {"false"}, w);
  props_.define_string(kOfxImageEffectPropMetalRenderSupported, {"false"}, w);
  // This is the handle that fetch_suite_entry compares with the one a plug-in passes in.
  ofx_host_.host = props_.handle();
  ofx_host_.fetchSuite = fetch_suite_entry;
}

Host::~Host() {
  // Plug-ins first (unload), then their binaries, while the suites still find this host.
  plugins_.clear();
  binaries_.clear();
  suite_objects_.clear();
  // Frees what plug-ins allocated and never released. It has to follow the unloading above, during
  // which they may still release memory themselves.
  for (auto& [data, bytes] : allocations_) std::free(data);
  allocations_.clear();
  opencl_.reset();
  Host* self = this;
  // Empties the slot just when it holds this host; a host that create() turned away must not
  // remove the installed one.
  current_host.compare_exchange_strong(self, nullptr);
}

Host* Host::current() { return current_host.load(); }

// Searches the given folders first and then those in OFX_PLUGIN_PATH, so bundles from the
// arguments come first in the result.
std::vector<std::filesystem::path> Host::find_bundles(const std::vector<std::filesystem::path>& folders) {
  std::vector<std::filesystem::path> search = folders;
  for (const auto& item : split_path_list(std::getenv("OFX_PLUGIN_PATH"))) search.emplace_back(item);
  std::vector<std::filesystem::path> bundles;
  std::set<std::filesystem::path> seen;
  for (const auto& folder : search) {
    std::error_code error;
    std::vector<std::filesystem::path> here;
    // With the error code passed in, a folder that is missing or cannot be opened yields no
    // entries, and the search goes on to the next.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      // The suffix is 11 characters long, so the size test rejects a folder called just
      // ".ofx.bundle" with no name in front.
      if (entry.is_directory(error) && name.size() > 11 && name.ends_with(".ofx.bundle")) here.push_back(entry.path());
    }
    // Directory order is unspecified; sorting within each folder makes the result repeatable while
    // keeping the order of the folders.
    std::sort(here.begin(), here.end());
    for (auto& path : here) {
      auto canonical = std::filesystem::weakly_canonical(path, error);
      // Duplicates are recognised by the resolved path, so a bundle reached through two folders or
      // a link is listed once, under the path found first. If resolving fails, the path as found
      // serves as the key.
      if (seen.insert(error ? path : canonical).second) bundles.push_back(path);
    }
  }
  return bundles;
}

// Expects exactly one .ofx file in the bundle's Linux folder. A missing bundle, no binary and
// several binaries are told apart by their messages, and a missing Contents folder counts as no
// binary.
Expected<std::filesystem::path> Host::bundle_binary(const std::filesystem::path& bundle) {
  const auto folder = bundle / "Contents" / "Linux-x86-64";
  std::error_code error;
  if (!std::filesystem::is_directory(bundle, error))
    return std::unexpected(Error(CommonError::file_not_found, "no OpenFX bundle at " + bundle.string()));
  std::vector<std::filesystem::path> binaries;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (entry.path().extension() == ".ofx" && entry.is_regular_file(error)) binaries.push_back(entry.path());
  if (binaries.empty())
    return std::unexpected(
        Error(CommonError::file_not_found, "bundle " + bundle.string() + " has no Contents/Linux-x86-64/*.ofx binary"));
  if (binaries.size() > 1)
    return std::unexpected(Error(CommonError::parse_error,
                                 "bundle " + bundle.string() + " has more than one .ofx binary in Contents/Linux-x86-64"));
  return binaries.front();
}

// Opens each binary path once and then answers from the map. The host owns the Binary, so the
// pointer returned stays usable until the host is destroyed.
Expected<Binary*> Host::open_binary(const std::filesystem::path& bundle) {
  auto path = bundle_binary(bundle);
  if (!path) return std::unexpected(path.error());
  auto it = binaries_.find(*path);
  if (it != binaries_.end()) return it->second.get();
  auto binary = Binary::open(*path);
  if (!binary) return std::unexpected(binary.error());
  // Taken before the move below, which empties the unique_ptr but leaves the object at its
  // address.
  Binary* raw = binary->get();
  binaries_[*path] = std::move(*binary);
  return raw;
}

// Reads the plug-in table without creating or loading a Plugin. Null entries are skipped and null
// strings become empty ones.
Expected<std::vector<PluginInfo>> Host::list_plugins(const std::filesystem::path& bundle) {
  auto binary = open_binary(bundle);
  if (!binary) return std::unexpected(binary.error());
  std::vector<PluginInfo> out;
  for (int i = 0; i < (*binary)->count(); ++i) {
    OfxPlugin* plugin = (*binary)->plugin(i);
    if (plugin == nullptr) continue;
    out.push_back(PluginInfo{plugin->pluginIdentifier ? plugin->pluginIdentifier : "",
                             plugin->pluginApi ? plugin->pluginApi : "", plugin->apiVersion,
                             plugin->pluginVersionMajor, plugin->pluginVersionMinor});
  }
  return out;
}

Expected<Plugin*> Host::load_plugin(const std::filesystem::path& bundle, const std::string& id) {
  auto binary = open_binary(bundle);
  if (!binary) return std::unexpected(binary.error());
  // A plug-in already loaded from the bundle is returned again. With an empty id, the first one
  // loaded from it matches.
  for (auto& plugin : plugins_)
    if (plugin->bundle() == bundle && (id.empty() || plugin->id() == id)) return plugin.get();
  std::vector<std::string> ids;
  for (int i = 0; i < (*binary)->count(); ++i) {
    OfxPlugin* plugin = (*binary)->plugin(i);
    if (plugin == nullptr || plugin->pluginIdentifier == nullptr) continue;
    ids.push_back(plugin->pluginIdentifier);
    const bool is_effect = plugin->pluginApi && std::strcmp(plugin->pluginApi, kOfxImageEffectPluginApi) == 0;
    // Without an id, plug-ins of other kinds are passed over and the first image effect is taken.
    // With an id, only the name counts here, so a match of the wrong kind reaches the check below
    // and is reported as an error instead of as not found.
    if (id.empty() ? !is_effect : id != plugin->pluginIdentifier) continue;
    if (!is_effect || plugin->apiVersion != kOfxImageEffectPluginApiVersion)
      return std::unexpected(Error(CommonError::not_supported_format,
                                   "plug-in " + ids.back() + " is not an OpenFX image effect of API version 1"));
    auto loaded = std::make_unique<Plugin>(*this, *plugin, bundle);
    // The plug-in joins the list once load succeeds. After a failure it is destroyed here, while
    // its binary stays open for another try.
    if (Error error = loaded->load()) return std::unexpected(error);
    plugins_.push_back(std::move(loaded));
    return plugins_.back().get();
  }
  std::string known;
  // Lists the identifiers seen in the bundle, so that a mistyped id can be corrected from the
  // message, for example "(it has: a, b)".
  for (const auto& name : ids) known += (known.empty() ? "" : ", ") + name;
  return std::unexpected(Error(CommonError::file_not_found,
                               (id.empty() ? std::string("no image effect plug-in") : "no plug-in " + id) + " in " +
                                   bundle.string() + " (it has: " + (known.empty() ? "none" : known) + ")"));
}

// This and the two getters below return copies made under the lock, so a caller can go through
// them while plug-in threads add more records.
std::vector<Message> Host::messages() const {
  std::lock_guard lock(records_mutex_);
  return messages_;
}

std::vector<Misuse> Host::misuse() const {
  std::lock_guard lock(records_mutex_);
  return misuse_;
}

std::vector<Call> Host::calls() const {
  std::lock_guard lock(records_mutex_);
  return calls_;
}

void Host::clear_records() {
  std::lock_guard lock(records_mutex_);
  messages_.clear();
  misuse_.clear();
  calls_.clear();
}

void Host::record(Misuse misuse) {
  std::lock_guard lock(records_mutex_);
  misuse_.push_back(std::move(misuse));
}

void Host::post(Message message) {
  std::lock_guard lock(records_mutex_);
  messages_.push_back(std::move(message));
}

void Host::trace(Call call) {
  // With tracing off, the call is dropped before the lock is taken.
  if (!options_.trace) return;
  std::lock_guard lock(records_mutex_);
  calls_.push_back(std::move(call));
}

const void* Host::fetch_suite(const char* name, int version) {
  trace(Call{"fetchSuite", "host", name ? name : ""});
  const std::string suite = name ? name : "";
  struct Entry {
    const char* name;
    int version;
    const void* suite;
  };
  // A suite with two versions has two entries of the same name, which is why the loop below goes
  // on after a version that does not match.
  const Entry entries[] = {
      {kOfxPropertySuite, 1, property_suite()},
      {kOfxImageEffectSuite, 1, image_effect_suite()},
      {kOfxParameterSuite, 1, parameter_suite()},
      {kOfxMemorySuite, 1, memory_suite()},
      {kOfxMultiThreadSuite, 1, multi_thread_suite()},
      {kOfxMessageSuite, 1, message_suite_v1()},
      {kOfxMessageSuite, 2, message_suite_v2()},
      {kOfxInteractSuite, 1, interact_suite()},
      {kOfxProgressSuite, 1, progress_suite_v1()},
      {kOfxProgressSuite, 2, progress_suite_v2()},
      {kOfxTimeLineSuite, 1, time_line_suite()},
      {kOfxOpenCLProgramSuite, 1, opencl_program_suite()},
  };
  // The OpenCL program suite belongs to the render extension a plain 1.4 host lacks.
  if (options_.standard == Standard::plain_1_4 && suite == kOfxOpenCLProgramSuite) return nullptr;
  bool known_name = false;
  for (const auto& entry : entries) {
    if (suite != entry.name) continue;
    known_name = true;
    if (entry.version == version) return entry.suite;
  }
  // Suites of the standard that this host does not offer: a plug-in may ask and must cope.
  if (suite == kOfxOpenGLRenderSuite) return nullptr;
  // Says whether the name or the version was wrong: the message suite in version 3 gives "version
  // 3 does not exist", while a null name, treated as empty, gives "no such suite".
  record(Misuse{"fetchSuite", kOfxStatErrUnsupported, "host", suite,
                known_name ? "version " + std::to_string(version) + " does not exist" : "no such suite"});
  return nullptr;
}

void Host::register_handle(const void* address, HandleKind kind) {
  std::unique_lock lock(handles_mutex_);
  // Address and kind are stored together because an object and its first member can share an
  // address; each then has its own entry.
  handles_.emplace(address, kind);
}

void Host::unregister_handle(const void* address, HandleKind kind) {
  std::unique_lock lock(handles_mutex_);
  handles_.erase({address, kind});
}

// Looks the handle up without dereferencing it, so even a stale pointer can be checked. Returns
// the handle itself or null, and records a failure under the name of the calling function.
const void* Host::checked_handle(const void* handle, HandleKind kind, const char* function) {
  {
    std::shared_lock lock(handles_mutex_);
    if (handles_.contains({handle, kind})) return handle;
  }
  // Indexed by HandleKind, so the names must keep the order of the enum, and a new kind needs a
  // name here.
  static const char* const kind_names[] = {"property set", "image effect", "parameter set", "parameter",
                                           "clip",         "image memory", "mutex",         "interact"};
  record(Misuse{function, kOfxStatErrBadHandle, kind_names[static_cast<int>(kind)], "",
                handle == nullptr ? "null handle" : "not a live handle of this kind"});
  return nullptr;
}

void* Host::allocate(size_t bytes) {
  // malloc may return null for zero bytes, which would look like a failure, so at least one byte
  // is requested.
  void* data = std::malloc(bytes == 0 ? 1 : bytes);
  if (data == nullptr) return nullptr;
  std::lock_guard lock(memory_mutex_);
  allocations_[data] = bytes;
  return data;
}

bool Host::release(void* data) {
  {
    std::lock_guard lock(memory_mutex_);
    // An unknown or already released pointer is refused before it reaches free. The entry is
    // erased before the memory is freed, because malloc could otherwise give the address to
    // another thread whose new entry would then be lost.
    if (allocations_.erase(data) == 0) return false;
  }
  std::free(data);
  return true;
}

// Takes ownership of an object made for a plug-in and makes its handle live. It is undone by
// destroy() with the same handle and kind, or by the host's destructor.
void* Host::adopt(std::unique_ptr<SuiteObject> object, const void* handle, HandleKind kind) {
  register_handle(handle, kind);
  std::lock_guard lock(memory_mutex_);
  suite_objects_[handle] = std::move(object);
  return const_cast<void*>(handle);
}

bool Host::destroy(const void* handle, HandleKind kind) {
  {
    std::shared_lock lock(handles_mutex_);
    if (!handles_.contains({handle, kind})) return false;
  }
  unregister_handle(handle, kind);
  // Declared outside the locked block so that the object's destructor runs after memory_mutex_ is
  // released and may itself call functions that take it.
  std::unique_ptr<SuiteObject> object;
  {
    std::lock_guard lock(memory_mutex_);
    auto it = suite_objects_.find(handle);
    // Two threads may both get past the first check; the one that comes second finds the object
    // gone and gets false.
    if (it == suite_objects_.end()) return false;
    object = std::move(it->second);
    suite_objects_.erase(it);
  }
  return true;
}

// Creates the context on first use and shares it afterwards. The lock is held during creation, so
// two callers cannot create two contexts. A failure is not remembered, and the next call tries
// again.
Expected<OpenClContext*> Host::opencl() {
  std::lock_guard lock(opencl_mutex_);
  if (!opencl_) {
    auto context = OpenClContext::create();
    if (!context) return std::unexpected(context.error());
    opencl_ = std::move(*context);
  }
  return opencl_.get();
}

}  // namespace velumbra::host
