/*
 * Loads an OFX binary, sends a plug-in its actions and builds instances from what it describes. A
 * Plugin only refers to its OfxPlugin, so the Binary that supplied it has to outlive the Plugin.
 * load must succeed before contexts are described; describe_in_context then fills and caches one
 * descriptor per context, and make_instance builds on it. Actions sent here go through call, and a
 * failed one becomes an Error that quotes the messages posted during it.
 */
#include "tools/host/plugin.h"

#include <algorithm>
#include <cstring>

#include "tools/host/instance.h"

namespace velumbra::host {

// Each failed return destroys the half-built Binary, whose destructor closes the library if it was
// opened. RTLD_NOW makes unresolved functions fail here rather than at their first call.
Expected<std::unique_ptr<Binary>> Binary::open(const std::filesystem::path& path) {
  std::unique_ptr<Binary> binary(new Binary());
  binary->path_ = path;
  // RTLD_LOCAL: two plug-ins never resolve each other's symbols.
  binary->library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!binary->library_) {
    const char* reason = dlerror();
    return std::unexpected(
        Error(CommonError::file_not_found, "cannot load " + path.string() + ": " + (reason ? reason : "unknown error")));
  }
  auto count = reinterpret_cast<OfxGetNumberOfPluginsFunc>(dlsym(binary->library_, "OfxGetNumberOfPlugins"));
  binary->get_plugin_ = reinterpret_cast<OfxGetPluginFunc>(dlsym(binary->library_, "OfxGetPlugin"));
  if (!count || !binary->get_plugin_)
    return std::unexpected(Error(CommonError::parse_error,
                                 path.string() + " does not export OfxGetNumberOfPlugins and OfxGetPlugin"));
  binary->count_ = count();
  if (binary->count_ < 0)
    return std::unexpected(Error(CommonError::parse_error, path.string() + " reports a negative plug-in count"));
  return binary;
}

// The entry points and OfxPlugin pointers obtained from the library must not be used after this.
// The handle is null when dlopen failed.
Binary::~Binary() {
  if (library_) dlclose(library_);
}

Plugin::Plugin(Host& host, OfxPlugin& plugin, std::filesystem::path bundle)
    : host_(host), plugin_(plugin), bundle_(std::move(bundle)) {}

// Unload follows a successful load action even if describe failed later. The context descriptors
// are released first, while the plug-in is still loaded.
Plugin::~Plugin() {
  context_descriptors_.clear();
  if (loaded_) call(kOfxActionUnload, nullptr, nullptr, nullptr);
}

OfxStatus Plugin::call(const char* action, const void* handle, PropertySet* in, PropertySet* out) {
  if (host_.tracing()) host_.trace(Call{"action", id(), action});
  return plugin_.mainEntry(action, handle, in ? in->handle() : nullptr, out ? out->handle() : nullptr);
}

// first_message is the message count taken before the action: with 3 messages before it and 5
// after, indices 3 and 4 are appended.
Error Plugin::action_error(const char* action, OfxStatus status, size_t first_message) const {
  std::string text = "plug-in " + id() + " failed " + action + " with " + status_name(status);
  auto messages = host_.messages();
  for (size_t i = first_message; i < messages.size(); ++i) text += "; " + to_string(messages[i]);
  return Error(CommonError::exception, text);
}

Error Plugin::load() {
  if (plugin_.setHost == nullptr || plugin_.mainEntry == nullptr)
    return Error(CommonError::parse_error, "plug-in " + id() + " has no setHost or main entry");
  // The plug-in must have its host before the first action arrives.
  plugin_.setHost(host_.ofx_host());
  size_t first = host_.messages().size();
  OfxStatus status = call(kOfxActionLoad, nullptr, nullptr, nullptr);
  if (status != kOfxStatOK && status != kOfxStatReplyDefault) return action_error(kOfxActionLoad, status, first);
  // Set before describe, so a plug-in whose describe fails still gets its unload.
  loaded_ = true;
  descriptor_ = std::make_unique<Effect>(host_, bundle_.string());
  // Counted again so that a describe failure does not quote messages from load.
  first = host_.messages().size();
  status = call(kOfxActionDescribe, descriptor_->handle(), nullptr, nullptr);
  if (status != kOfxStatOK && status != kOfxStatReplyDefault) return action_error(kOfxActionDescribe, status, first);
  if (contexts().empty())
    return Error(CommonError::parse_error, "plug-in " + id() + " declares no supported context");
  return {};
}

// Needs descriptor_, which is null until the load action has succeeded.
std::vector<std::string> Plugin::contexts() const {
  return descriptor_->props().get_strings(kOfxImageEffectPropSupportedContexts);
}

// Only a descriptor that gets through the action and the clip checks is cached; after a failure
// there, the next call sends the action again with a fresh one.
Expected<Effect*> Plugin::describe_in_context(const std::string& context) {
  if (auto it = context_descriptors_.find(context); it != context_descriptors_.end()) return it->second.get();
  auto supported = contexts();
  if (std::find(supported.begin(), supported.end(), context) == supported.end())
    return std::unexpected(Error(CommonError::not_supported_format, "plug-in " + id() + " does not offer context " + context));
  auto descriptor = std::make_unique<Effect>(*descriptor_, context);
  PropertySet in(host_, "describe-in-context arguments");
  in.define_string(kOfxImageEffectPropContext, {context});
  const size_t first = host_.messages().size();
  const OfxStatus status = call(kOfxImageEffectActionDescribeInContext, descriptor->handle(), &in, nullptr);
  if (status != kOfxStatOK && status != kOfxStatReplyDefault)
    return std::unexpected(action_error(kOfxImageEffectActionDescribeInContext, status, first));

  // What a host checks before it can build an instance.
  const std::string action = kOfxImageEffectActionDescribeInContext;
  auto require_clip = [&](const char* name) -> Error {
    if (descriptor->find_clip(name)) return {};
    return Error(CommonError::parse_error, "plug-in " + id() + " defines no clip '" + name + "' in context " + context);
  };
  // A missing clip fails the call, whereas the parameter problems found further down are recorded
  // as Misuse and the descriptor is still returned.
  if (Error error = require_clip(kOfxImageEffectOutputClipName)) return std::unexpected(error);
  if (context == kOfxImageEffectContextFilter)
    if (Error error = require_clip(kOfxImageEffectSimpleSourceClipName)) return std::unexpected(error);
  // Runs after the action has finished, so a parameter may name a group or page child that was
  // defined later than itself.
  for (const auto& param : descriptor->params().params()) {
    const std::string parent = param->props().get_string(kOfxParamPropParent);
    if (!parent.empty()) {
      Param* group = descriptor->params().find(parent);
      if (!group || group->type() != kOfxParamTypeGroup)
        host_.record(Misuse{action, kOfxStatErrValue, "parameter '" + param->name() + "'", kOfxParamPropParent,
                            "parent '" + parent + "' is not a group parameter"});
    }
    // The two skip markers are layout entries in the child list, so they are not looked up as
    // parameters.
    if (param->type() == kOfxParamTypePage)
      for (const auto& child : param->props().get_strings(kOfxParamPropPageChild))
        if (child != kOfxParamPageSkipRow && child != kOfxParamPageSkipColumn && !descriptor->params().find(child))
          host_.record(Misuse{action, kOfxStatErrValue, "parameter '" + param->name() + "'", kOfxParamPropPageChild,
                              "child '" + child + "' is not a parameter"});
    if (param->type() == kOfxParamTypeStrChoice &&
        param->props().dimension(kOfxParamPropChoiceEnum) != param->props().dimension(kOfxParamPropChoiceOption))
      host_.record(Misuse{action, kOfxStatErrValue, "parameter '" + param->name() + "'", kOfxParamPropChoiceEnum,
                          "enum and option lists differ in length"});
    // Both choice types are left out: validate would, for instance, reject the default index 0 of
    // a choice that has no options.
    if (param->info().kind != ValueKind::none && param->type() != kOfxParamTypeChoice &&
        param->type() != kOfxParamTypeStrChoice)
      if (Error error = param->validate(param->default_value()))
        host_.record(Misuse{action, kOfxStatErrValue, "parameter '" + param->name() + "'", kOfxParamPropDefault,
                            "default outside the parameter's range: " + error.message()});
  }
  // Taken before the move empties descriptor. The map keeps ownership, so callers must not delete
  // the pointer or use it after the Plugin is gone.
  Effect* raw = descriptor.get();
  context_descriptors_[context] = std::move(descriptor);
  return raw;
}

Expected<std::unique_ptr<Instance>> Plugin::create_instance(const std::string& context, InstanceOptions options) {
  return make_instance(context, options, nullptr);
}

Expected<std::unique_ptr<Instance>> Plugin::reopen_instance(const Instance& saved) {
  // Compares addresses, so another Plugin object with the same identifier is refused too.
  if (&saved.plugin() != this)
    return std::unexpected(Error(CommonError::out_of_range, "an instance of another plug-in cannot seed " + id()));
  return make_instance(saved.context(), saved.options(), &saved);
}

Expected<std::unique_ptr<Instance>> Plugin::make_instance(const std::string& context, const InstanceOptions& options,
                                                          const Instance* saved) {
  auto descriptor = describe_in_context(context);
  if (!descriptor) return std::unexpected(descriptor.error());
  auto instance = std::make_unique<Instance>(*this, **descriptor, context, options);
  // Has to stay ahead of create, which is where the plug-in may first read its parameters. If
  // create fails, the instance is destroyed on return.
  if (saved) instance->load_saved_values(*saved);
  if (Error error = instance->create()) return std::unexpected(error);
  return instance;
}

}  // namespace velumbra::host
