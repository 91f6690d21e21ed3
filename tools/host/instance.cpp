/*
 * Drives one instance of an image effect plug-in through its life: create, parameter changes,
 * sequence begin and end, renders, overlay, destroy. Nearly every step builds a property set of
 * arguments, sends one action through the Plugin and turns the status it answers into an Error. A
 * render publishes its bounds and memory through pass_, which clip_region, fetch_image and
 * is_identity read when the plug-in calls back in the middle of an action. Parameter edits made by
 * the plug-in are queued and sent back to it afterwards as further change actions. create() comes
 * before other actions, because the destructor sends destroy only once create was accepted.
 */
#include "tools/host/instance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <thread>

#include "ofxGPURender.h"
#include "tools/host/overlay.h"

namespace velumbra::host {

// The images of one render, CPU memory or OpenCL buffers.
struct Instance::Buffers {
  // CPU renders use the two vectors and OpenCL renders the two buffers. All of them outlive a
  // single render, so repeated renders of the same size need no new memory.
  std::vector<unsigned char> source_memory;
  std::vector<unsigned char> output_memory;
  ClBuffer source_buffer;
  ClBuffer output_buffer;
  // Size of the buffer as it was last made; a render reuses a buffer only when this equals the
  // size it needs.
  size_t source_buffer_bytes = 0;
  size_t output_buffer_bytes = 0;
};

// State of the render in progress. It lives on the stack of render(), and pass_ points to it only
// for that call.
struct Instance::RenderPass {
  RenderMode mode = RenderMode::cpu;
  double time = 0;
  // Both rectangles are in pixels with x2 and y2 exclusive. output_bounds starts equal to
  // source_bounds and changes only when the plug-in answers a region of definition of its own.
  OfxRectI source_bounds{};
  OfxRectI output_bounds{};
  // Includes the layout's row padding. Stays 0 in an OpenCL render, where fetch_image works out a
  // packed row instead.
  int source_row_bytes = 0;
  int output_row_bytes = 0;
  // References into the instance's Buffers, so a pass owns no memory and whatever it resizes is
  // still there for the next render.
  std::vector<unsigned char>& source_memory;
  std::vector<unsigned char>& output_memory;
  ClBuffer& source_buffer;
  ClBuffer& output_buffer;
};

namespace {

// Four float channels, 16 bytes per pixel.
constexpr int bytes_per_pixel = 4 * sizeof(float);

// `count` strips of whole rows covering the window, bottom first; fewer when it has fewer rows.
std::vector<OfxRectI> row_strips(const OfxRectI& window, int count) {
  // Each strip ends where the next begins because both use the same integer division, so no row is
  // lost or rendered twice. Ten rows from y 0 in 3 strips split at 0, 3, 6 and 10, giving 3, 3 and
  // 4 rows.
  const int rows = window.y2 - window.y1;
  if (rows <= 1 || count <= 1) return {window};
  // More strips than rows would make some of them empty.
  count = std::min(count, rows);
  std::vector<OfxRectI> strips;
  for (int i = 0; i < count; ++i)
    strips.push_back({window.x1, window.y1 + rows * i / count, window.x2, window.y1 + rows * (i + 1) / count});
  return strips;
}

// A default reply means the plug-in left the action to the host, which counts as success for
// actions that have a default behaviour. The render action is judged more strictly in render().
bool accepted(OfxStatus status) { return status == kOfxStatOK || status == kOfxStatReplyDefault; }

// An empty part between separators is kept, so "1,,2" gives three parts, while a separator at the
// very end adds none: "1,2," gives two. Empty text gives no parts.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  std::string part;
  while (std::getline(stream, part, separator)) parts.push_back(part);
  return parts;
}

// The whole text has to be one number, with blanks allowed on either side: " 2.5 " gives 2.5,
// while "2.5x" and text without a number give nothing.
std::optional<double> parse_number(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  // strtod leaves end at the start when it converts nothing, which tells a failed conversion from
  // a real 0.
  if (end == begin) return std::nullopt;
  while (*end == ' ') ++end;
  if (*end != '\0') return std::nullopt;
  return value;
}

}  // namespace

// Only fills in the host's side of the instance; the plug-in hears nothing until create(). The
// project and clip properties are set here so that they can already be read during the create
// action.
Instance::Instance(Plugin& plugin, const Effect& context_descriptor, const std::string& context,
                   const InstanceOptions& options)
    : plugin_(plugin), context_(context), options_(options) {
  effect_ = std::make_unique<Effect>(context_descriptor, *this);
  PropertySet& p = effect_->props();
  p.set(kOfxImageEffectPropProjectSize, {options.project_width, options.project_height});
  p.set(kOfxImageEffectPropProjectExtent, {options.project_width, options.project_height});
  p.set(kOfxImageEffectInstancePropEffectDuration, {options.duration});
  p.set(kOfxImageEffectPropFrameRate, {options.frame_rate});
  p.set(kOfxPropIsInteractive, {options.interactive ? 1 : 0});
  for (const auto& clip : effect_->clips()) {
    clip->props().set(kOfxImageEffectPropFrameRate, {options.frame_rate});
    clip->props().set(kOfxImageEffectPropUnmappedFrameRate, {options.frame_rate});
    // Frames count from 0 and the last one is included: a duration of 100 gives 0 to 99. Durations
    // below 1 give 0 to 0 instead of a negative end.
    clip->props().set(kOfxImageEffectPropFrameRange, {0.0, std::max(0.0, options.duration - 1)});
    clip->props().set(kOfxImageEffectPropUnmappedFrameRange, {0.0, std::max(0.0, options.duration - 1)});
  }
}

// The order matters: the overlay goes while the plug-in still has its instance, then the instance
// is destroyed if it was ever created, and the images go after the plug-in's last chance to refer
// to them.
Instance::~Instance() {
  overlay_.reset();
  if (created_) plugin_.call(kOfxActionDestroyInstance, effect_->handle(), nullptr, nullptr);
  images_.clear();
}

// first_message is the number of messages counted before the action was sent, so it is the index
// of the first message posted during it and ties the error to this action rather than to older
// ones.
Error Instance::failed(const char* action, OfxStatus status, size_t first_message) {
  last_status_ = status;
  return plugin_.action_error(action, status, first_message);
}

Error Instance::act(const char* action, PropertySet* in, PropertySet* out) {
  // Has to be counted before the call, or the messages that explain a failure would be taken for
  // older ones.
  const size_t first = host().messages().size();
  const OfxStatus status = plugin_.call(action, effect_->handle(), in, out);
  return accepted(status) ? Error() : failed(action, status, first);
}

Expected<Param*> Instance::find_param(const std::string& name) const {
  Param* param = effect_->params().find(name);
  if (!param)
    return std::unexpected(
        Error(CommonError::file_not_found, "plug-in " + plugin_.id() + " has no parameter '" + name + "'"));
  return param;
}

// Copies constants and keys straight into the parameters, without validation and without a change
// action, so the plug-in is not notified. Parameters that are not persistent, carry no value, or
// are missing here or of another type keep what they have.
void Instance::load_saved_values(const Instance& saved) {
  for (const auto& from : saved.effect_->params().params()) {
    if (from->info().kind == ValueKind::none || from->props().get_int(kOfxParamPropPersistant) == 0) continue;
    Param* to = effect_->params().find(from->name());
    if (!to || to->type() != from->type()) continue;
    to->set_value(from->constant_value());
    to->keys() = from->keys();
  }
}

Error Instance::create() {
  if (Error error = act(kOfxActionCreateInstance, nullptr, nullptr)) return error;
  // Set before the steps below, so that the plug-in still gets its destroy action if one of them
  // fails.
  created_ = true;
  // Edits the plug-in queued during its create action can be answered now that the instance
  // exists.
  deliver_plugin_edits();

  // The set is filled with the host's own choices and made writable. A plug-in that replies
  // default or changes only some entries leaves the rest valid for the check below.
  PropertySet out(host(), "clip preferences arguments");
  auto w = Access::plugin_writable;
  for (const auto& clip : effect_->clips()) {
    out.define_string(kOfxImageClipPropComponents + clip->name(), {kOfxImageComponentRGBA}, w);
    out.define_string(kOfxImageClipPropDepth + clip->name(), {kOfxBitDepthFloat}, w);
    out.define_double(kOfxImageClipPropPAR + clip->name(), {1.0}, w);
  }
  out.define_double(kOfxImageEffectPropFrameRate, {options_.frame_rate}, w);
  out.define_string(kOfxImageClipPropFieldOrder, {kOfxImageFieldNone}, w);
  out.define_string(kOfxImageEffectPropPreMultiplication, {kOfxImagePreMultiplied}, w);
  out.define_int(kOfxImageClipPropContinuousSamples, {0}, w);
  out.define_int(kOfxImageEffectFrameVarying, {0}, w);
  if (Error error = act(kOfxImageEffectActionGetClipPreferences, nullptr, &out)) return error;
  // Checked for every clip, output included, because fetch_image describes each image as float
  // RGBA whatever was asked for.
  for (const auto& clip : effect_->clips()) {
    const std::string components = out.get_string(kOfxImageClipPropComponents + clip->name());
    const std::string depth = out.get_string(kOfxImageClipPropDepth + clip->name());
    if (components != kOfxImageComponentRGBA || depth != kOfxBitDepthFloat)
      return Error(CommonError::not_supported_format, "plug-in " + plugin_.id() + " asks for " + components + " " +
                                                          depth + " on clip '" + clip->name() +
                                                          "'; this host serves float RGBA only");
  }
  return {};
}

// One edit takes three actions: begin, the change itself, end. An action the plug-in refuses ends
// the method with that error. Both user edits and the plug-in's own edits come through here, told
// apart by the reason.
Error Instance::changed(const std::string& name, const char* type, const char* reason, double time) {
  PropertySet begin(host(), "begin-instance-changed arguments");
  begin.define_string(kOfxPropChangeReason, {reason});
  if (Error error = act(kOfxActionBeginInstanceChanged, &begin, nullptr)) return error;

  PropertySet args(host(), "instance-changed arguments");
  args.define_string(kOfxPropType, {type});
  args.define_string(kOfxPropName, {name});
  args.define_string(kOfxPropChangeReason, {reason});
  args.define_double(kOfxPropTime, {time});
  args.define_double(kOfxImageEffectPropRenderScale, {1.0, 1.0});
  // Kept for edits that come without a time: set_param puts a key at this time on an animated
  // parameter, and queued plug-in edits are reported with it.
  current_time_ = time;
  if (Error error = act(kOfxActionInstanceChanged, &args, nullptr)) return error;
  if (Error error = act(kOfxActionEndInstanceChanged, &begin, nullptr)) return error;
  // An edit block has to be closed within the change action that opened it. The depth is put back
  // to 0 after the misuse is recorded, so one unclosed block is not reported again for later
  // changes.
  if (effect_->params().edit_depth != 0) {
    host().record(Misuse{kOfxActionInstanceChanged, kOfxStatFailed, "parameter set", name,
                         "an edit block was left open"});
    effect_->params().edit_depth = 0;
  }
  return {};
}

// Only queues the name. Sending the change action from here would re-enter the plug-in while it is
// still inside the call that made the edit.
void Instance::plugin_edited(const std::string& name) { pending_edits_.push_back(name); }

void Instance::deliver_plugin_edits() {
  // The actions sent below can lead to new edits and so back into this method. The inner call
  // returns at once, and the outer loop picks up the new names in order.
  if (delivering_) return;
  delivering_ = true;
  // A plug-in that answers its own edit with another edit forever is stopped here.
  for (int round = 0; !pending_edits_.empty(); ++round) {
    // Copied, since pop_front destroys the element.
    std::string name = pending_edits_.front();
    pending_edits_.pop_front();
    // Rounds 0 to 999 deliver 1000 edits. The 1001st is recorded as misuse and dropped, along with
    // everything still queued.
    if (round == 1000) {
      host().record(Misuse{kOfxActionInstanceChanged, kOfxStatFailed, "parameter set", name,
                           "the plug-in keeps editing parameters in answer to its own edits"});
      pending_edits_.clear();
      break;
    }
    // A failure here has posted its messages already; the edit itself stands.
    (void)changed(name, kOfxTypeParameter, kOfxChangePluginEdited, current_time_);
  }
  delivering_ = false;
}

// With a time, the value becomes a key there. Without one, an animated parameter gets a key at the
// current time, since its keys would hide a changed constant, and any other parameter has its
// constant replaced.
Error Instance::set_param(const std::string& name, const ParamValue& value, std::optional<double> time) {
  auto found = find_param(name);
  if (!found) return found.error();
  Param* param = *found;
  // Validation comes before any change, so a refused value leaves the parameter as it was and
  // sends no action.
  if (Error error = param->validate(value)) return error;
  if (time) param->set_key(*time, value);
  else if (!param->keys().empty()) param->set_key(current_time_, value);
  else param->set_value(value);
  // The value is already stored at this point and stays stored if the plug-in refuses the change
  // action; only the error is returned.
  Error error = changed(name, kOfxTypeParameter, kOfxChangeUserEdited, time.value_or(current_time_));
  // Runs even after an error, so that edits made before the failure do not wait for some later,
  // unrelated change.
  deliver_plugin_edits();
  return error;
}

// A button has no value to store, so pressing it is just a user-edit change action under its name.
Error Instance::press_button(const std::string& name) {
  Param* param = effect_->params().find(name);
  if (!param || param->type() != kOfxParamTypePushButton)
    return Error(CommonError::file_not_found, "plug-in " + plugin_.id() + " has no push button '" + name + "'");
  Error error = changed(name, kOfxTypeParameter, kOfxChangeUserEdited, current_time_);
  deliver_plugin_edits();
  return error;
}

// Turns text into a value according to the parameter's type and hands it to set_param without a
// time. Text that cannot be read is refused here, before the parameter is touched.
Error Instance::set_param_text(const std::string& name, const std::string& text) {
  auto found = find_param(name);
  if (!found) return found.error();
  Param* param = *found;
  const std::string& type = param->type();
  const ParamTypeInfo& info = param->info();
  auto bad = [&](const std::string& why) {
    return Error(CommonError::parse_error, "parameter '" + name + "' (" + type + "): cannot use '" + text + "': " + why);
  };
  if (info.kind == ValueKind::none) {
    if (type == kOfxParamTypePushButton) return press_button(name);
    return bad("a " + type + " has no value");
  }
  ParamValue value;
  if (type == kOfxParamTypeBoolean) {
    static const std::map<std::string, int> words = {{"true", 1}, {"on", 1}, {"yes", 1}, {"1", 1},
                                                     {"false", 0}, {"off", 0}, {"no", 0}, {"0", 0}};
    auto it = words.find(text);
    if (it == words.end()) return bad("expected true or false");
    value.numbers[0] = it->second;
  } else if (type == kOfxParamTypeChoice) {
    // An option's label is tried before an index. If a menu has an option labelled "2", the text
    // "2" selects that option and not the one at index 2.
    auto options = param->props().get_strings(kOfxParamPropChoiceOption);
    auto it = std::find(options.begin(), options.end(), text);
    if (it != options.end()) value.numbers[0] = double(it - options.begin());
    else if (auto number = parse_number(text)) value.numbers[0] = *number;
    else {
      std::string list;
      for (const auto& option : options) list += (list.empty() ? "" : ", ") + option;
      return bad("expected one of: " + list);
    }
  } else if (type == kOfxParamTypeStrChoice) {
    // The stored value is the enum string, not the label. Text that is already an enum is kept, a
    // label is replaced by the enum at the same position, and anything else is passed on unchanged
    // for set_param to validate.
    auto options = param->props().get_strings(kOfxParamPropChoiceOption);
    auto enums = param->props().get_strings(kOfxParamPropChoiceEnum);
    value.text = text;
    auto it = std::find(options.begin(), options.end(), text);
    if (std::find(enums.begin(), enums.end(), text) == enums.end() && it != options.end() &&
        size_t(it - options.begin()) < enums.size())
      value.text = enums[it - options.begin()];
  } else if (info.kind == ValueKind::text) {
    value.text = text;
  } else {
    // One number per dimension: "0.5, 1" suits a two-dimensional parameter, as parse_number skips
    // the blank after the comma.
    auto parts = split(text, ',');
    if (int(parts.size()) != info.dimension)
      return bad("expected " + std::to_string(info.dimension) + " comma-separated number(s)");
    for (int i = 0; i < info.dimension; ++i) {
      auto number = parse_number(parts[i]);
      if (!number) return bad("'" + parts[i] + "' is not a number");
      value.numbers[i] = *number;
    }
  }
  return set_param(name, value);
}

Expected<ParamValue> Instance::param_value(const std::string& name, double time) const {
  auto param = find_param(name);
  if (!param) return std::unexpected(param.error());
  return (*param)->value_at(time);
}

// There are three outcomes: an error, an empty optional when the plug-in replies default and so
// has to render, or the clip and time whose image can stand in for the result.
Expected<std::optional<Identity>> Instance::is_identity(double time) {
  PropertySet in(host(), "is-identity arguments");
  in.define_double(kOfxPropTime, {time});
  in.define_string(kOfxImageEffectPropFieldToRender, {kOfxImageFieldNone});
  // Inside render() this is still the source's rectangle, because identity is asked before the
  // region of definition. Outside a render the project size is used.
  const OfxRectI window = pass_ ? pass_->output_bounds : OfxRectI{0, 0, int(options_.project_width), int(options_.project_height)};
  in.define_int(kOfxImageEffectPropRenderWindow, {window.x1, window.y1, window.x2, window.y2});
  in.define_double(kOfxImageEffectPropRenderScale, {1.0, 1.0});
  PropertySet out(host(), "is-identity results");
  out.define_string(kOfxPropName, {""}, Access::plugin_writable);
  // Starts as the requested time, so a plug-in that names only a clip means that clip at the same
  // time.
  out.define_double(kOfxPropTime, {time}, Access::plugin_writable);
  current_time_ = time;
  const size_t first = host().messages().size();
  const OfxStatus status = plugin_.call(kOfxImageEffectActionIsIdentity, effect_->handle(), &in, &out);
  // Told apart from OK here, unlike in act(): for this action the two replies have opposite
  // meanings.
  if (status == kOfxStatReplyDefault) return std::optional<Identity>();
  if (status != kOfxStatOK) return std::unexpected(failed(kOfxImageEffectActionIsIdentity, status, first));
  Identity identity{out.get_string(kOfxPropName), out.get_double(kOfxPropTime)};
  if (!effect_->find_clip(identity.clip)) {
    host().record(Misuse{kOfxImageEffectActionIsIdentity, kOfxStatErrValue, "is-identity results", kOfxPropName,
                         "names clip '" + identity.clip + "', which the effect does not have"});
    return std::unexpected(Error(CommonError::parse_error,
                                 "plug-in " + plugin_.id() + " answered identity with unknown clip '" + identity.clip + "'"));
  }
  return std::optional<Identity>(identity);
}

// A plug-in without the OpenCL property counts as "false". "true" allows both modes, "needed"
// allows OpenCL only, and any other value allows CPU only.
Error Instance::check_mode(RenderMode mode) const {
  const std::string support = effect_->props().has(kOfxImageEffectPropOpenCLRenderSupported)
                                  ? effect_->props().get_string(kOfxImageEffectPropOpenCLRenderSupported)
                                  : "false";
  if (mode == RenderMode::opencl && support != "true" && support != "needed")
    return Error(CommonError::not_supported_format, "plug-in " + plugin_.id() + " does not render with OpenCL");
  if (mode == RenderMode::cpu && support == "needed")
    return Error(CommonError::not_supported_format, "plug-in " + plugin_.id() + " renders only with OpenCL");
  return {};
}

// Shared by begin and end, so both describe the sequence to the plug-in in the same way. The queue
// is null in CPU mode but still defined, so reading it finds a null pointer and not a missing
// property.
Error Instance::sequence_action(const char* action, double first_frame, double last_frame, RenderMode mode) {
  if (Error error = check_mode(mode)) return error;
  cl_command_queue queue = nullptr;
  if (mode == RenderMode::opencl) {
    auto context = host().opencl();
    if (!context) return context.error();
    queue = (*context)->queue();
  }
  PropertySet in(host(), "sequence render arguments");
  in.define_double(kOfxImageEffectPropFrameRange, {first_frame, last_frame});
  in.define_double(kOfxImageEffectPropFrameStep, {1.0});
  in.define_int(kOfxPropIsInteractive, {0});
  in.define_double(kOfxImageEffectPropRenderScale, {1.0, 1.0});
  in.define_int(kOfxImageEffectPropSequentialRenderStatus, {1});
  in.define_int(kOfxImageEffectPropInteractiveRenderStatus, {0});
  in.define_int(kOfxImageEffectPropOpenCLEnabled, {mode == RenderMode::opencl ? 1 : 0});
  in.define_pointer(kOfxImageEffectPropOpenCLCommandQueue, queue);
  return act(action, &in, nullptr);
}

Error Instance::begin_sequence(double first, double last, RenderMode mode) {
  return sequence_action(kOfxImageEffectActionBeginSequenceRender, first, last, mode);
}

Error Instance::end_sequence(double first, double last, RenderMode mode) {
  return sequence_action(kOfxImageEffectActionEndSequenceRender, first, last, mode);
}

// During a render this follows the pass, so the output clip's region changes once the plug-in has
// answered its region of definition. Otherwise every clip covers the project.
OfxRectD Instance::clip_region(const Clip& clip) const {
  if (pass_) {
    const OfxRectI& b = clip.name() == kOfxImageEffectOutputClipName ? pass_->output_bounds : pass_->source_bounds;
    return OfxRectD{double(b.x1), double(b.y1), double(b.x2), double(b.y2)};
  }
  return OfxRectD{0, 0, options_.project_width, options_.project_height};
}

// Builds a new property set on each call that points at the pass's memory without copying pixels.
// The instance owns the set until release_image is called or render() sweeps up what is left. Only
// the simple source and the output clip have an image.
Expected<PropertySet*> Instance::fetch_image(Clip& clip, double time) {
  if (!pass_) return std::unexpected(Error(CommonError::exception, "images exist only while rendering"));
  const bool output = clip.name() == kOfxImageEffectOutputClipName;
  if (!output && clip.name() != kOfxImageEffectSimpleSourceClipName)
    return std::unexpected(Error(CommonError::exception, "clip '" + clip.name() + "' is not connected"));
  RenderPass& pass = *pass_;
  const OfxRectI bounds = output ? pass.output_bounds : pass.source_bounds;
  void* data;
  int row_bytes;
  if (pass.mode == RenderMode::opencl) {
    data = output ? pass.output_buffer.get() : pass.source_buffer.get();
    // OpenCL buffers are always packed; the layout's padding applies to CPU rows only. A width of
    // 100 gives 1600 bytes.
    row_bytes = (bounds.x2 - bounds.x1) * bytes_per_pixel;
  } else {
    data = output ? pass.output_memory.data() : pass.source_memory.data();
    row_bytes = output ? pass.output_row_bytes : pass.source_row_bytes;
  }
  auto image = std::make_unique<Image>(host(), *this);
  PropertySet& p = *image;
  p.define_string(kOfxPropType, {kOfxTypeImage});
  p.define_string(kOfxImageEffectPropPixelDepth, {kOfxBitDepthFloat});
  p.define_string(kOfxImageEffectPropComponents, {kOfxImageComponentRGBA});
  p.define_string(kOfxImageEffectPropPreMultiplication, {kOfxImagePreMultiplied});
  p.define_double(kOfxImageEffectPropRenderScale, {1.0, 1.0});
  p.define_double(kOfxImagePropPixelAspectRatio, {1.0});
  p.define_pointer(kOfxImagePropData, data);
  p.define_int(kOfxImagePropBounds, {bounds.x1, bounds.y1, bounds.x2, bounds.y2});
  p.define_int(kOfxImagePropRegionOfDefinition, {bounds.x1, bounds.y1, bounds.x2, bounds.y2});
  p.define_int(kOfxImagePropRowBytes, {row_bytes});
  p.define_string(kOfxImagePropField, {kOfxImageFieldNone});
  p.define_string(kOfxImagePropUniqueIdentifier, {clip.name() + "@" + std::to_string(time)});
  // This host hands out buffers (in kOfxImagePropData), never OpenCL image objects.
  p.define_pointer(kOfxImageEffectPropOpenCLImage, nullptr);
  Image* handle = image.get();
  // Strips render on several threads, and each of them may fetch and release images at the same
  // time.
  std::lock_guard lock(images_mutex_);
  images_[handle] = std::move(image);
  return handle;
}

// False when the image is not held here, for example on a second release.
bool Instance::release_image(Image* image) {
  std::lock_guard lock(images_mutex_);
  return images_.erase(image) > 0;
}

Expected<Frame> Instance::render(const Frame& source, const RenderRequest& request, const RenderWindow& split) {
  Frame output;
  if (Error error = render(source, request, output, split)) return std::unexpected(error);
  return output;
}

Error Instance::render(const Frame& source, const RenderRequest& request, Frame& output, const RenderWindow& split) {
  if (Error error = check_mode(request.mode)) return error;
  // Four values per pixel, so 1920 x 1080 needs exactly 8294400. The cast makes the whole product
  // size_t, and the row copies below rely on the count being right.
  if (source.width <= 0 || source.height <= 0 || source.pixels.size() != size_t(source.width) * source.height * 4)
    return Error(CommonError::out_of_range, "the source picture is empty or malformed");
  OpenClContext* cl = nullptr;
  if (request.mode == RenderMode::opencl) {
    auto context = host().opencl();
    if (!context) return context.error();
    cl = *context;
  }

  if (!buffers_) buffers_ = std::make_unique<Buffers>();
  Buffers& kept = *buffers_;
  // The pass borrows the kept buffers, so its memory is still there for the next render.
  RenderPass pass{.source_memory = kept.source_memory,
                  .output_memory = kept.output_memory,
                  .source_buffer = kept.source_buffer,
                  .output_buffer = kept.output_buffer};
  pass.mode = request.mode;
  pass.time = request.time;
  const ImageLayout& layout = host().options().layout;
  pass.source_bounds = {layout.x_origin, layout.y_origin, layout.x_origin + source.width, layout.y_origin + source.height};
  pass.output_bounds = pass.source_bounds;
  pass_ = &pass;
  // Clears pass_ on every way out, including the early error returns. Without it pass_ would point
  // at a pass that no longer exists, and fetch_image would go on serving images from it.
  struct Reset {
    Instance& self;
    ~Reset() {
      self.pass_ = nullptr;
      self.rendering_ = false;
    }
  } reset{*this};
  current_time_ = request.time;

  auto identity = is_identity(request.time);
  if (!identity) return identity.error();
  if (*identity) {
    if ((*identity)->clip != kOfxImageEffectSimpleSourceClipName)
      return Error(CommonError::not_supported_format,
                                   "plug-in " + plugin_.id() + " is an identity of clip '" + (*identity)->clip +
                                       "', which this host does not feed");
    // An identity needs no render action: the source picture is the result, and the buffers stay
    // untouched.
    output = source;
    return {};
  }

  // The region of definition decides the output image; by default it is the source's.
  PropertySet rod_in(host(), "region-of-definition arguments");
  rod_in.define_double(kOfxPropTime, {request.time});
  rod_in.define_double(kOfxImageEffectPropRenderScale, {1.0, 1.0});
  PropertySet rod_out(host(), "region-of-definition results");
  const OfxRectI& sb = pass.source_bounds;
  rod_out.define_double(kOfxImageEffectPropRegionOfDefinition, {double(sb.x1), double(sb.y1), double(sb.x2), double(sb.y2)},
                        Access::plugin_writable);
  size_t first = host().messages().size();
  OfxStatus status = plugin_.call(kOfxImageEffectActionGetRegionOfDefinition, effect_->handle(), &rod_in, &rod_out);
  if (!accepted(status)) return failed(kOfxImageEffectActionGetRegionOfDefinition, status, first);
  // On a default reply output_bounds stays equal to source_bounds.
  if (status == kOfxStatOK) {
    auto r = rod_out.get_doubles(kOfxImageEffectPropRegionOfDefinition);
    // Rounded outwards so that partly covered pixels are included: {-0.5, 0, 10.2, 5} becomes {-1,
    // 0, 11, 5}.
    OfxRectI rod{int(std::floor(r[0])), int(std::floor(r[1])), int(std::ceil(r[2])), int(std::ceil(r[3]))};
    // Multiplied as double, since the limit of 65536 x 65536 = 4294967296 pixels is beyond a
    // 32-bit int.
    const double area = double(rod.x2 - rod.x1) * double(rod.y2 - rod.y1);
    if (rod.x2 <= rod.x1 || rod.y2 <= rod.y1 || area > 65536.0 * 65536.0)
      return Error(CommonError::out_of_range, "plug-in " + plugin_.id() + " answered an empty or huge region of definition");
    pass.output_bounds = rod;
  }
  const int out_width = pass.output_bounds.x2 - pass.output_bounds.x1;
  const int out_height = pass.output_bounds.y2 - pass.output_bounds.y1;

  if (request.mode == RenderMode::opencl) {
    const size_t output_bytes = size_t(out_width) * out_height * bytes_per_pixel;
    // A buffer of the same size is only rewritten; any other size, or a first render, makes a new
    // one that already holds the pixels.
    if (kept.source_buffer.get() && kept.source_buffer_bytes == source.bytes()) {
      if (Error error = cl->write(kept.source_buffer, source.pixels.data(), source.bytes())) return error;
    } else {
      auto source_buffer = cl->make_buffer(source.bytes(), source.pixels.data());
      if (!source_buffer) return source_buffer.error();
      kept.source_buffer = std::move(*source_buffer);
      kept.source_buffer_bytes = source.bytes();
    }
    if (!kept.output_buffer.get() || kept.output_buffer_bytes != output_bytes) {
      auto output_buffer = cl->make_buffer(output_bytes, nullptr);
      if (!output_buffer) return output_buffer.error();
      kept.output_buffer = std::move(*output_buffer);
      kept.output_buffer_bytes = output_bytes;
    }
    // A reused buffer still holds the previous result. Filling it gives pixels outside the render
    // window, or ones the plug-in skips, a known value.
    if (Error error = cl->fill(kept.output_buffer, split.fill, output_bytes)) return error;
  } else {
    // A source 100 pixels wide with 64 bytes of padding has rows of 1664 bytes. The padding bytes
    // are never written by the host.
    pass.source_row_bytes = source.width * bytes_per_pixel + layout.row_padding;
    pass.output_row_bytes = out_width * bytes_per_pixel + layout.row_padding;
    // Sized, not cleared: every source row is copied below and every output row filled.
    pass.source_memory.resize(size_t(pass.source_row_bytes) * source.height);
    pass.output_memory.resize(size_t(pass.output_row_bytes) * out_height);
    for (int y = 0; y < out_height; ++y)
      std::fill_n(reinterpret_cast<float*>(pass.output_memory.data() + size_t(y) * pass.output_row_bytes),
                  size_t(out_width) * 4, split.fill);
    for (int y = 0; y < source.height; ++y)
      std::memcpy(pass.source_memory.data() + size_t(y) * pass.source_row_bytes, source.at(0, y),
                  size_t(source.width) * bytes_per_pixel);
  }

  const OfxRectI window = split.window.value_or(pass.output_bounds);
  const std::vector<OfxRectI> strips = row_strips(window, split.strips);
  // True only while render actions run, whereas pass_ is already set during the identity and
  // region queries.
  rendering_ = true;
  // Counted again, so that a failed render is not explained with messages from the earlier
  // queries.
  first = host().messages().size();
  // One slot per strip, allocated up front: each thread writes only its own element, so no lock is
  // needed.
  std::vector<OfxStatus> statuses(strips.size(), kOfxStatOK);
  {
    // The jthreads join at the end of this block, so every status is written before the loop below
    // reads them. Strip 0 runs on the calling thread, and a single strip starts no thread at all.
    std::vector<std::jthread> threads;
    for (size_t i = 1; i < strips.size(); ++i)
      threads.emplace_back([&, i] { statuses[i] = render_call(request, strips[i], cl); });
    statuses[0] = render_call(request, strips[0], cl);
  }
  rendering_ = false;
  status = kOfxStatOK;
  // Only OK counts as rendered; even a default reply fails. When several strips fail, the status
  // of the last one in strip order is reported.
  for (OfxStatus s : statuses)
    if (s != kOfxStatOK) status = s;
  {
    // Done before the status is checked, so a failed render leaves no images behind either. Their
    // data pointers refer to memory that the next render may resize or replace.
    std::lock_guard lock(images_mutex_);
    for (const auto& [handle, image] : images_)
      host().record(Misuse{kOfxImageEffectActionRender, kOfxStatFailed, "image",
                           image->get_string(kOfxImagePropUniqueIdentifier), "image fetched and never released"});
    images_.clear();
  }
  if (status != kOfxStatOK) return failed(kOfxImageEffectActionRender, status, first);

  const size_t values = size_t(out_width) * out_height * 4;
  // A picture the caller does not hold yet takes the source's memory, which is done with, so that a
  // render never holds three frames at once; a reused picture lets the instance keep both buffers.
  if (output.pixels.capacity() < values) std::vector<unsigned char>().swap(pass.source_memory);
  output.width = out_width;
  output.height = out_height;
  output.pixels.resize(values);  // every value is written below
  if (request.mode == RenderMode::opencl) {
    if (Error error = cl->read(pass.output_buffer, output.pixels.data(), output.bytes())) return error;
  } else {
    // Copied row by row because the plug-in's rows may be padded while the picture's are packed;
    // the padding is left behind.
    for (int y = 0; y < out_height; ++y)
      std::memcpy(output.at(0, y), pass.output_memory.data() + size_t(y) * pass.output_row_bytes,
                  size_t(out_width) * bytes_per_pixel);
  }
  return {};
}

// Runs on several threads at once for different strips. Each call builds its own arguments and
// returns the raw status, which leaves all judgement to render().
OfxStatus Instance::render_call(const RenderRequest& request, const OfxRectI& window, OpenClContext* cl) {
  PropertySet args(host(), "render arguments");
  const OfxRectI& ob = window;
  args.define_double(kOfxPropTime, {request.time});
  args.define_string(kOfxImageEffectPropFieldToRender, {kOfxImageFieldNone});
  args.define_int(kOfxImageEffectPropRenderWindow, {ob.x1, ob.y1, ob.x2, ob.y2});
  args.define_double(kOfxImageEffectPropRenderScale, {1.0, 1.0});
  args.define_int(kOfxImageEffectPropSequentialRenderStatus, {request.sequential ? 1 : 0});
  args.define_int(kOfxImageEffectPropInteractiveRenderStatus, {0});
  args.define_int(kOfxImageEffectPropRenderQualityDraft, {0});
  args.define_int(kOfxImageEffectPropOpenCLEnabled, {request.mode == RenderMode::opencl ? 1 : 0});
  args.define_pointer(kOfxImageEffectPropOpenCLCommandQueue, cl ? static_cast<void*>(cl->queue()) : nullptr);
  // This host has neither CUDA nor Metal; their flags say so, so a plug-in that reads every GPU flag of
  // the render arguments finds them off rather than missing.
  args.define_int(kOfxImageEffectPropCudaEnabled, {0});
  args.define_pointer(kOfxImageEffectPropCudaStream, nullptr);
  args.define_int(kOfxImageEffectPropMetalEnabled, {0});
  args.define_pointer(kOfxImageEffectPropMetalCommandQueue, nullptr);
  return plugin_.call(kOfxImageEffectActionRender, effect_->handle(), &args, nullptr);
}

// The overlay is made on first request and then kept. The instance owns it, so the pointer is
// valid until the instance goes.
Expected<Overlay*> Instance::overlay() {
  if (overlay_) return overlay_.get();
  auto* entry = reinterpret_cast<OfxPluginEntryPoint*>(
      effect_->props().get_pointer(kOfxImageEffectPluginPropOverlayInteractV1));
  if (!entry) return std::unexpected(Error(CommonError::not_supported_format, "plug-in " + plugin_.id() + " has no overlay interact"));
  auto overlay = std::make_unique<Overlay>(*this, entry);
  if (Error error = overlay->create()) return std::unexpected(error);
  // Stored only after its create action succeeded; after a failure the next call starts again with
  // a new one.
  overlay_ = std::move(overlay);
  return overlay_.get();
}

}  // namespace velumbra::host
