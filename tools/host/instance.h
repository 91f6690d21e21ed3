#pragma once
// An effect instance as the host drives it: parameter edits (each followed by the instance-changed
// actions), identity tests, and renders in one of two modes: CPU images, or OpenCL buffers on the
// host's own queue. The host sends one action at a time to an instance, with one exception: a
// render may run on another thread while an instance-changed action is under way (as a host goes on
// rendering while a button's application is open). The plug-in's own worker threads may call the
// suites meanwhile. Parameter writes stay refused while any render of the instance runs.

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "tools/host/effect.h"
#include "tools/host/frame.h"
#include "tools/host/opencl.h"
#include "tools/host/plugin.h"

namespace velumbra::host {

class Overlay;

enum class RenderMode { cpu, opencl };

struct RenderRequest {
  double time = 0;
  RenderMode mode = RenderMode::cpu;
  bool sequential = false;  // part of a sequence opened with begin_sequence
};

// Which part of the output a render asks for, and in how many calls.
struct RenderWindow {
  // In pixel coordinates of the output image; all of it when absent. Pixels outside keep `fill`.
  std::optional<OfxRectI> window;
  // Cuts the window into this many strips of rows, rendered at once on as many threads, as a host
  // with frame threading does. The strips share one output image.
  int strips = 1;
  // What every channel of the output image holds before the plug-in writes it.
  float fill = 0.0f;
};

// What the identity action answered.
struct Identity {
  std::string clip;
  double time = 0;
};

// One image handed to the plug-in: its property set is its handle.
class Image : public PropertySet {
 public:
  Image(Host& host, Instance& owner) : PropertySet(host, "image"), owner(owner) {}
  Instance& owner;
};

class Instance {
 public:
  Instance(Plugin& plugin, const Effect& context_descriptor, const std::string& context,
           const InstanceOptions& options);
  // Sends destroy-instance when create-instance succeeded.
  ~Instance();
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  // create-instance and the first clip preferences; called once by Plugin.
  Error create();
  // Before create: the values and keys of `saved`'s persistent parameters that this instance has
  // too, as a host loads them from a project. Non-persistent ones keep their defaults.
  void load_saved_values(const Instance& saved);

  Plugin& plugin() const { return plugin_; }
  Effect& effect() { return *effect_; }
  const std::string& context() const { return context_; }

  // A user edit: checks the value against the parameter, stores it (as a key when `time` is given),
  // then sends begin-instance-changed, instance-changed and end-instance-changed.
  Error set_param(const std::string& name, const ParamValue& value, std::optional<double> time = {});
  // The same from text: numbers ("0.5", "1,2" for 2D), true/false, a choice's option label or index,
  // a string choice's enum or label, a string as it is.
  Error set_param_text(const std::string& name, const std::string& text);
  Expected<ParamValue> param_value(const std::string& name, double time = 0) const;
  // Sends instance-changed for a push button.
  Error press_button(const std::string& name);

  Expected<std::optional<Identity>> is_identity(double time);
  Error begin_sequence(double first, double last, RenderMode mode);
  Error end_sequence(double first, double last, RenderMode mode);
  // Renders one frame of `source` (the source clip's picture at every time). An identity answer copies
  // the source, as a host does.
  Expected<Frame> render(const Frame& source, const RenderRequest& request, const RenderWindow& window = {});
  // The same into `output` (resized to the output's size), so that a caller rendering many frames
  // reuses its picture. The instance keeps its image buffers between renders of one size.
  Error render(const Frame& source, const RenderRequest& request, Frame& output, const RenderWindow& window = {});
  // The status of the last action that failed, kOfxStatOK when none has.
  OfxStatus last_status() const { return last_status_; }

  // The overlay interact, created on first use; an error when the effect has none.
  Expected<Overlay*> overlay();

  // Used by the suites.
  double current_time() const { return current_time_; }
  bool rendering() const { return rendering_; }
  // Parameter writes of the plug-in outside render: answered with instance-changed (plug-in edited)
  // once the action that made them returns.
  void plugin_edited(const std::string& name);
  void deliver_plugin_edits();
  Expected<PropertySet*> fetch_image(Clip& clip, double time);
  bool release_image(Image* image);
  OfxRectD clip_region(const Clip& clip) const;
  Host& host() const { return plugin_.host(); }
  const InstanceOptions& options() const { return options_; }

 private:
  Error changed(const std::string& name, const char* type, const char* reason, double time);
  Error check_mode(RenderMode mode) const;
  Error sequence_action(const char* action, double first, double last, RenderMode mode);
  Error failed(const char* action, OfxStatus status, size_t first_message);
  // Runs an action whose default reply does as well as OK; any other reply is the failure.
  Error act(const char* action, PropertySet* in, PropertySet* out);
  // One render action over `window`; several may run at once.
  OfxStatus render_call(const RenderRequest& request, const OfxRectI& window, OpenClContext* cl);
  // The parameter `name`, or the error that the plug-in has none of that name.
  Expected<Param*> find_param(const std::string& name) const;

  struct RenderPass;
  // Image buffers of the last render, taken again by the next one of the same sizes: a host
  // allocating and clearing frame-sized memory on every render would pay for it in every frame.
  struct Buffers;

  Plugin& plugin_;
  std::string context_;
  InstanceOptions options_;
  std::unique_ptr<Effect> effect_;
  std::unique_ptr<Overlay> overlay_;
  bool created_ = false;
  // Written by a render and an instance-changed action running at once.
  std::atomic<double> current_time_ = 0;
  std::atomic<bool> rendering_ = false;
  bool delivering_ = false;
  std::atomic<OfxStatus> last_status_ = kOfxStatOK;
  std::deque<std::string> pending_edits_;
  RenderPass* pass_ = nullptr;  // the render under way
  std::unique_ptr<Buffers> buffers_;
  std::mutex images_mutex_;
  std::map<Image*, std::unique_ptr<Image>> images_;
};

}  // namespace velumbra::host
