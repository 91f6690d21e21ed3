// A small image effect written directly against the OpenFX C API: a gain with a few parameters of every
// kind, CPU and OpenCL renders, an identity answer, an overlay that moves "centre", and an error on
// request. It lets the host's tests see the traffic of a plug-in that does everything by the book.

#include <CL/cl.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstring>
#include <fstream>
#include <sstream>
#include <mutex>
#include <string>

#include "tools/testplugin/plugins.h"

namespace velumbra::testplugin {

namespace {

// Filled in two steps: set_host stores the host, then the load action fetches the suites. Every
// other function here, and the overlay through gain_suites(), reads this one object, so none of
// them may run before the load has succeeded.
Suites suites;
// The kernel source ships in the bundle's Contents/Resources/, as a plug-in's GPU library does; the
// bundle's path comes from the descriptor's kOfxPluginPropFilePath.
std::string resources_folder;

// Handles are looked up once, in create_instance. The "reset" button has no entry because it
// carries no value to read; instance_changed recognises it by name.
struct Params {
  OfxParamHandle gain, invert, mode, channel, tint, centre, count, note, fail;
};

// What one instance keeps: its parameter handles and its OpenCL program, built on first use.
struct InstanceData {
  Params params{};
  OfxImageClipHandle source = nullptr;
  OfxImageClipHandle output = nullptr;
  // Guards context and program. The effect declares its render fully safe, so several renders may
  // reach one instance at once.
  std::mutex cl_mutex;
  // Held with a reference of its own, so the address cannot be reused by another context while
  // render_opencl compares against it.
  cl_context context = nullptr;
  cl_program program = nullptr;
  ~InstanceData() {
    if (program) clReleaseProgram(program);
    if (context) clReleaseContext(context);
  }
};

// Valid from the end of create_instance until destroy_instance, as the pointer lives in the
// effect's property set between those two actions.
InstanceData* data_of(OfxImageEffectHandle effect) {
  OfxPropertySetHandle props;
  suites.effect->getPropertySet(effect, &props);
  void* data = nullptr;
  suites.props->propGetPointer(props, kOfxPropInstanceData, 0, &data);
  return static_cast<InstanceData*>(data);
}

OfxStatus describe(OfxImageEffectHandle effect) {
  OfxPropertySetHandle p;
  suites.effect->getPropertySet(effect, &p);
  suites.props->propSetString(p, kOfxPropLabel, 0, "Velumbra Test Gain");
  suites.props->propSetString(p, kOfxImageEffectPluginPropGrouping, 0, "Velumbra Tests");
  suites.props->propSetString(p, kOfxImageEffectPropSupportedContexts, 0, kOfxImageEffectContextFilter);
  suites.props->propSetString(p, kOfxImageEffectPropSupportedContexts, 1, kOfxImageEffectContextGeneral);
  suites.props->propSetString(p, kOfxImageEffectPropSupportedPixelDepths, 0, kOfxBitDepthFloat);
  // Without tiles or multi-resolution the effect works on whole images, which render_opencl relies
  // on when it sizes its work from the output bounds.
  suites.props->propSetInt(p, kOfxImageEffectPropSupportsTiles, 0, 0);
  suites.props->propSetInt(p, kOfxImageEffectPropSupportsMultiResolution, 0, 0);
  suites.props->propSetString(p, kOfxImageEffectPluginRenderThreadSafety, 0, kOfxImageEffectRenderFullySafe);
  suites.props->propSetString(p, kOfxImageEffectPropOpenCLRenderSupported, 0, "true");
  suites.props->propSetPointer(p, kOfxImageEffectPluginPropOverlayInteractV1, 0,
                               reinterpret_cast<void*>(&gain_overlay_main));
  // The first two numbers repeat the major and minor version in gain_plugin below; change them
  // together.
  const int version[] = {1, 2, 0};
  suites.props->propSetIntN(p, kOfxPropVersion, 3, version);
  char* bundle = nullptr;
  suites.props->propGetString(p, kOfxPluginPropFilePath, 0, &bundle);
  // Copied into a string of our own because read_kernel needs the path long after this action has
  // returned.
  resources_folder = std::string(bundle) + "/Contents/Resources";
  return kOfxStatOK;
}

// Defines a parameter and returns its property set for further settings. Everything except groups
// and pages is placed under the group "settings".
OfxPropertySetHandle define(OfxParamSetHandle set, const char* type, const char* name, const char* label) {
  OfxPropertySetHandle p = nullptr;
  suites.params->paramDefine(set, type, name, &p);
  suites.props->propSetString(p, kOfxPropLabel, 0, label);
  if (std::strcmp(type, kOfxParamTypeGroup) != 0 && std::strcmp(type, kOfxParamTypePage) != 0)
    suites.props->propSetString(p, kOfxParamPropParent, 0, "settings");
  return p;
}

OfxStatus describe_in_context(OfxImageEffectHandle effect) {
  for (const char* name : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
    OfxPropertySetHandle clip;
    suites.effect->clipDefine(effect, name, &clip);
    suites.props->propSetString(clip, kOfxImageEffectPropSupportedComponents, 0, kOfxImageComponentRGBA);
    suites.props->propSetInt(clip, kOfxImageEffectPropSupportsTiles, 0, 0);
  }
  OfxParamSetHandle set;
  suites.effect->getParamSet(effect, &set);

  // Comes first so that the group exists before other parameters name it as their parent.
  define(set, kOfxParamTypeGroup, "settings", "Settings");
  OfxPropertySetHandle p = define(set, kOfxParamTypeDouble, "gain", "Gain");
  suites.props->propSetDouble(p, kOfxParamPropDefault, 0, 1.0);
  suites.props->propSetDouble(p, kOfxParamPropMin, 0, 0.0);
  suites.props->propSetDouble(p, kOfxParamPropMax, 0, 4.0);
  suites.props->propSetDouble(p, kOfxParamPropDisplayMin, 0, 0.0);
  suites.props->propSetDouble(p, kOfxParamPropDisplayMax, 0, 4.0);
  suites.props->propSetString(p, kOfxParamPropHint, 0, "Multiplies the colour channels.");

  define(set, kOfxParamTypeBoolean, "invert", "Invert");

  // The option order matters: a choice's value is its index, and look_at takes index 1 to mean
  // Add.
  p = define(set, kOfxParamTypeChoice, "mode", "Mode");
  suites.props->propSetString(p, kOfxParamPropChoiceOption, 0, "Multiply");
  suites.props->propSetString(p, kOfxParamPropChoiceOption, 1, "Add");

  p = define(set, kOfxParamTypeStrChoice, "channel", "Channel");
  const char* const options[] = {"All", "Red only"};
  // The value of this parameter is the enum string and not the label or index. look_at compares it
  // with "red", so a label can change freely but an enum cannot.
  const char* const enums[] = {"all", "red"};
  suites.props->propSetStringN(p, kOfxParamPropChoiceOption, 2, options);
  suites.props->propSetStringN(p, kOfxParamPropChoiceEnum, 2, enums);
  suites.props->propSetString(p, kOfxParamPropDefault, 0, "all");

  p = define(set, kOfxParamTypeRGBA, "tint", "Tint");
  const double white[] = {1, 1, 1, 1};
  suites.props->propSetDoubleN(p, kOfxParamPropDefault, 4, white);

  p = define(set, kOfxParamTypeDouble2D, "centre", "Centre");
  suites.props->propSetString(p, kOfxParamPropDefaultCoordinateSystem, 0, kOfxParamCoordinatesNormalised);
  // Matches the range move_centre produces inside the project. A pen beyond the edge goes past it:
  // x = 2400 in a width of 1920 gives 1.5.
  const double low[] = {-1, -1}, high[] = {1, 1};
  suites.props->propSetDoubleN(p, kOfxParamPropMin, 2, low);
  suites.props->propSetDoubleN(p, kOfxParamPropMax, 2, high);

  p = define(set, kOfxParamTypeInteger, "count", "Count");
  suites.props->propSetInt(p, kOfxParamPropDefault, 0, 3);
  suites.props->propSetInt(p, kOfxParamPropMin, 0, 0);
  suites.props->propSetInt(p, kOfxParamPropMax, 0, 10);

  define(set, kOfxParamTypeString, "note", "Note");
  define(set, kOfxParamTypePushButton, "reset", "Reset gain");
  p = define(set, kOfxParamTypeBoolean, "fail", "Fail");
  // Secret parameters are hidden from the user interface but can still be set by the host, which
  // is how a failing render is requested.
  suites.props->propSetInt(p, kOfxParamPropSecret, 0, 1);

  p = define(set, kOfxParamTypePage, "main", "Main");
  const char* const children[] = {"settings", "gain", "invert", "mode", "channel", "tint",
                                   "centre",   "count", "note",  "reset", "fail"};
  // The count must equal the number of names in children, so adding a parameter to the page means
  // changing both.
  suites.props->propSetStringN(p, kOfxParamPropPageChild, 11, children);
  return kOfxStatOK;
}

// Allocates the instance's data and hands it to the effect's property set; destroy_instance
// deletes it.
OfxStatus create_instance(OfxImageEffectHandle effect) {
  auto* data = new InstanceData();
  OfxParamSetHandle set;
  suites.effect->getParamSet(effect, &set);
  Params& h = data->params;
  // Pairs each name with the field that receives its handle. A new parameter that is read at
  // render time needs a row here as well as a definition in describe_in_context.
  struct {
    const char* name;
    OfxParamHandle* handle;
  } fetches[] = {{"gain", &h.gain},     {"invert", &h.invert}, {"mode", &h.mode},   {"channel", &h.channel},
                 {"tint", &h.tint},     {"centre", &h.centre}, {"count", &h.count}, {"note", &h.note},
                 {"fail", &h.fail}};
  for (auto& fetch : fetches) suites.params->paramGetHandle(set, fetch.name, fetch.handle, nullptr);
  suites.effect->clipGetHandle(effect, kOfxImageEffectSimpleSourceClipName, &data->source, nullptr);
  suites.effect->clipGetHandle(effect, kOfxImageEffectOutputClipName, &data->output, nullptr);
  OfxPropertySetHandle props;
  suites.effect->getPropertySet(effect, &props);
  // Stored last, so data_of never returns data whose handles are still being filled in.
  suites.props->propSetPointer(props, kOfxPropInstanceData, 0, data);
  return kOfxStatOK;
}

OfxStatus destroy_instance(OfxImageEffectHandle effect) {
  delete data_of(effect);
  return kOfxStatOK;
}

// Reacts only to the "reset" button, which puts the gain back to its default of 1; changes to
// other parameters need no work because each render reads the values afresh.
OfxStatus instance_changed(OfxImageEffectHandle effect, OfxPropertySetHandle args) {
  char* name = nullptr;
  char* reason = nullptr;
  suites.props->propGetString(args, kOfxPropName, 0, &name);
  suites.props->propGetString(args, kOfxPropChangeReason, 0, &reason);
  if (std::strcmp(name, "reset") == 0) {
    OfxParamSetHandle set;
    suites.effect->getParamSet(effect, &set);
    suites.params->paramEditBegin(set, "reset");
    suites.params->paramSetValue(data_of(effect)->params.gain, 1.0);
    suites.params->paramEditEnd(set);
  }
  return kOfxStatOK;
}

// The operation all render paths share, at one time.
struct Look {
  // render_opencl passes this struct to the kernel byte for byte, so the order and types of the
  // fields must match the struct the kernel declares. The flags are int because bool has no
  // portable layout there.
  float gain = 1;
  int add = 0;
  int invert = 0;
  int red_only = 0;
  float tint[4] = {1, 1, 1, 1};
};

// The suite writes values through untyped variadic arguments, so each pointer must have the
// parameter's own type: double for doubles and colours, int for booleans and choices, char* for
// strings. The doubles are narrowed to float afterwards.
Look look_at(const Params& h, double time) {
  Look look;
  double gain, tint[4];
  int mode;
  char* channel = nullptr;
  suites.params->paramGetValueAtTime(h.gain, time, &gain);
  suites.params->paramGetValueAtTime(h.invert, time, &look.invert);
  suites.params->paramGetValueAtTime(h.mode, time, &mode);
  suites.params->paramGetValueAtTime(h.channel, time, &channel);
  suites.params->paramGetValueAtTime(h.tint, time, &tint[0], &tint[1], &tint[2], &tint[3]);
  look.gain = float(gain);
  look.add = mode == 1;
  // A null string counts as "all".
  look.red_only = channel && std::strcmp(channel, "red") == 0;
  for (int i = 0; i < 4; ++i) look.tint[i] = float(tint[i]);
  return look;
}

// Answers with the source clip's name when rendering would change nothing, which lets the host
// skip the render. Add mode is never reported as identity, even at gain 1 where its offset is 0.
OfxStatus is_identity(OfxImageEffectHandle effect, OfxPropertySetHandle in, OfxPropertySetHandle out) {
  double time = 0;
  suites.props->propGetDouble(in, kOfxPropTime, 0, &time);
  const InstanceData& data = *data_of(effect);
  int fail = 0;
  suites.params->paramGetValueAtTime(data.params.fail, time, &fail);
  const Look look = look_at(data.params, time);
  // Tint alpha is left out because apply copies alpha through untouched.
  const bool white = look.tint[0] == 1 && look.tint[1] == 1 && look.tint[2] == 1;
  // A requested failure must not count as identity, or the host would skip the render that is
  // meant to fail.
  if (!fail && look.gain == 1 && !look.add && !look.invert && !look.red_only && white) {
    suites.props->propSetString(out, kOfxPropName, 0, kOfxImageEffectSimpleSourceClipName);
    return kOfxStatOK;
  }
  return kOfxStatReplyDefault;
}

// The order is gain, tint, invert, channel mask. For an input of 0.25 with gain 2, tint 0.5 and
// invert, Multiply gives 0.5, 0.25, then 0.75; Add gives 1.25, 0.625, then 0.375. Results are not
// clamped.
void apply(const Look& look, const float* in, float* out) {
  for (int c = 0; c < 3; ++c) {
    float v = look.add ? in[c] + (look.gain - 1) : in[c] * look.gain;
    v *= look.tint[c];
    if (look.invert) v = 1 - v;
    // Masking after the inversion keeps green and blue at 0; the other way round they would become
    // 1.
    if (look.red_only && c > 0) v = 0;
    out[c] = v;
  }
  out[3] = in[3];
}

// Owns one image taken from a clip and gives it back on destruction. Pass it by reference, since a
// copy would release the same handle twice.
struct Image {
  OfxPropertySetHandle handle = nullptr;
  void* data = nullptr;
  OfxRectI bounds{};
  int row_bytes = 0;

  bool fetch(OfxImageClipHandle clip, double time) {
    if (suites.effect->clipGetImage(clip, time, nullptr, &handle) != kOfxStatOK) return false;
    suites.props->propGetPointer(handle, kOfxImagePropData, 0, &data);
    // Writes four ints starting at x1, which relies on x1, y1, x2 and y2 lying next to each other
    // in OfxRectI.
    suites.props->propGetIntN(handle, kOfxImagePropBounds, 4, &bounds.x1);
    suites.props->propGetInt(handle, kOfxImagePropRowBytes, 0, &row_bytes);
    return true;
  }
  ~Image() {
    if (handle) suites.effect->clipReleaseImage(handle);
  }
  // Only for CPU renders, where data is an address, and only for x and y inside bounds. With
  // bounds starting at (10, 0) and row_bytes 1600, pixel (12, 3) lies 3 * 1600 bytes plus 2 * 4
  // floats in, at byte 4832. The offset is signed, so a negative row_bytes works too.
  float* pixel(int x, int y) const {
    return reinterpret_cast<float*>(static_cast<char*>(data) + std::ptrdiff_t(y - bounds.y1) * row_bytes) +
           (x - bounds.x1) * 4;
  }
};

// Borrows everything it points to; render keeps those objects on its stack until multiThread has
// returned.
struct CpuJob {
  const Look* look;
  const Image* source;
  const Image* output;
  OfxRectI window;
};

// Renders one horizontal band of the window. Each band ends where the next begins, so no row is
// missed or done twice: 10 rows over 4 calls split into 0-2, 2-5, 5-7 and 7-10, the end being
// exclusive.
void cpu_rows(unsigned int index, unsigned int count, void* argument) {
  const CpuJob& job = *static_cast<const CpuJob*>(argument);
  const int rows = job.window.y2 - job.window.y1;
  for (int y = job.window.y1 + int(index) * rows / int(count); y < job.window.y1 + int(index + 1) * rows / int(count); ++y)
    for (int x = job.window.x1; x < job.window.x2; ++x) apply(*job.look, job.source->pixel(x, y), job.output->pixel(x, y));
}

bool read_kernel(std::string& source) {
  std::ifstream file(resources_folder + "/gain.cl");
  if (!file) return false;
  std::ostringstream text;
  text << file.rdbuf();
  source = text.str();
  return true;
}

// Queues the kernel on the host's command queue, building the program when the instance first
// meets that queue's context.
OfxStatus render_opencl(OfxImageEffectHandle effect, cl_command_queue queue, const Look& look, const Image& source,
                        const Image& output) {
  InstanceData& data = *data_of(effect);
  cl_context context = nullptr;
  clGetCommandQueueInfo(queue, CL_QUEUE_CONTEXT, sizeof(context), &context, nullptr);
  cl_device_id device = nullptr;
  clGetCommandQueueInfo(queue, CL_QUEUE_DEVICE, sizeof(device), &device, nullptr);
  cl_int status = CL_SUCCESS;
  cl_kernel kernel;
  {
    // Held through the kernel's creation, so another render cannot replace the program in between.
    std::lock_guard lock(data.cl_mutex);
    // Programs belong to one context, so a different context means dropping the old program and
    // building again.
    if (data.context != context) {
      if (data.program) clReleaseProgram(data.program);
      if (data.context) clReleaseContext(data.context);
      clRetainContext(context);
      data.context = context;
      std::string source;
      if (!read_kernel(source)) {
        suites.message->message(effect, kOfxMessageError, "test.opencl", "cannot read %s/gain.cl", resources_folder.c_str());
        return kOfxStatFailed;
      }
      const char* text = source.c_str();
      data.program = clCreateProgramWithSource(context, 1, &text, nullptr, &status);
      if (status == CL_SUCCESS) status = clBuildProgram(data.program, 1, &device, "-cl-std=CL1.2", nullptr, nullptr);
      if (status != CL_SUCCESS) {
        clReleaseProgram(data.program);
        data.program = nullptr;
        suites.message->message(effect, kOfxMessageError, "test.opencl", "building the kernel failed (%d)", status);
        return kOfxStatFailed;
      }
    }
    // Each render makes its own kernel object, because arguments are stored on the kernel and
    // concurrent renders would overwrite each other's.
    kernel = clCreateKernel(data.program, "gain", &status);
  }
  if (status != CL_SUCCESS) return kOfxStatFailed;
  // In an OpenCL render the host's image data pointer is a cl_mem handle, not an address to read
  // from.
  cl_mem in = static_cast<cl_mem>(source.data), out = static_cast<cl_mem>(output.data);
  const int width = output.bounds.x2 - output.bounds.x1, height = output.bounds.y2 - output.bounds.y1;
  clSetKernelArg(kernel, 0, sizeof(cl_mem), &in);
  clSetKernelArg(kernel, 1, sizeof(cl_mem), &out);
  clSetKernelArg(kernel, 2, sizeof(int), &width);
  clSetKernelArg(kernel, 3, sizeof(int), &height);
  clSetKernelArg(kernel, 4, sizeof(Look), &look);
  // One work item per pixel of the output.
  const size_t global[2] = {size_t(width), size_t(height)};
  status = clEnqueueNDRangeKernel(queue, kernel, 2, nullptr, global, nullptr, 0, nullptr, nullptr);
  // Allowed straight after enqueueing: OpenCL keeps the kernel alive until the queued command has
  // finished. Nothing here waits for that.
  clReleaseKernel(kernel);
  if (status != CL_SUCCESS) {
    suites.message->message(effect, kOfxMessageError, "test.opencl", "enqueueing the kernel failed (%d)", status);
    return kOfxStatFailed;
  }
  return kOfxStatOK;
}

OfxStatus render(OfxImageEffectHandle effect, OfxPropertySetHandle args) {
  InstanceData& data = *data_of(effect);
  double time = 0;
  OfxRectI window{};
  int opencl = 0;
  void* queue = nullptr;
  suites.props->propGetDouble(args, kOfxPropTime, 0, &time);
  suites.props->propGetIntN(args, kOfxImageEffectPropRenderWindow, 4, &window.x1);
  suites.props->propGetInt(args, kOfxImageEffectPropOpenCLEnabled, 0, &opencl);
  // The queue is read only for an OpenCL render and stays null otherwise.
  if (opencl) suites.props->propGetPointer(args, kOfxImageEffectPropOpenCLCommandQueue, 0, &queue);

  int fail = 0;
  suites.params->paramGetValueAtTime(data.params.fail, time, &fail);
  // Checked before any image is fetched, so a requested failure leaves nothing to release.
  if (fail) {
    suites.message->message(effect, kOfxMessageError, "test.fail", "render failed on request at time %g", time);
    return kOfxStatFailed;
  }

  // Their destructors release the images on every return below.
  Image source, output;
  if (!source.fetch(data.source, time) || !output.fetch(data.output, time)) return kOfxStatFailed;
  const Look look = look_at(data.params, time);
  if (opencl) return render_opencl(effect, static_cast<cl_command_queue>(queue), look, source, output);

  // Scratch memory from the host, as a plug-in with intermediate buffers would take it.
  void* scratch = nullptr;
  if (suites.memory->memoryAlloc(effect, 1024, &scratch) != kOfxStatOK) return kOfxStatErrMemory;
  CpuJob job{&look, &source, &output, window};
  // Stays at 1 if the host does not fill in a count.
  unsigned int cpus = 1;
  suites.threads->multiThreadNumCPUs(&cpus);
  // Uses at most four bands. The call blocks until every band is done, which keeps the pointers in
  // job valid and allows the scratch memory to be freed next.
  const OfxStatus status = suites.threads->multiThread(cpu_rows, std::min(cpus, 4u), &job);
  suites.memory->memoryFree(scratch);
  return status;
}

// Routes each action by name. Load has to come first, as the other handlers use the suites it
// fetches; actions not listed get the default reply.
OfxStatus main_entry(const char* action, const void* handle, OfxPropertySetHandle in, OfxPropertySetHandle out) {
  auto effect = reinterpret_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
  if (std::strcmp(action, kOfxActionLoad) == 0) return suites.fetch() ? kOfxStatOK : kOfxStatErrMissingHostFeature;
  if (std::strcmp(action, kOfxActionDescribe) == 0) return describe(effect);
  if (std::strcmp(action, kOfxImageEffectActionDescribeInContext) == 0) return describe_in_context(effect);
  if (std::strcmp(action, kOfxActionCreateInstance) == 0) return create_instance(effect);
  if (std::strcmp(action, kOfxActionDestroyInstance) == 0) return destroy_instance(effect);
  if (std::strcmp(action, kOfxActionInstanceChanged) == 0) return instance_changed(effect, in);
  if (std::strcmp(action, kOfxImageEffectActionIsIdentity) == 0) return is_identity(effect, in, out);
  if (std::strcmp(action, kOfxImageEffectActionRender) == 0) return render(effect, in);
  return kOfxStatReplyDefault;
}

// The host calls this before the load action, whose fetch fails without a host.
void set_host(OfxHost* host) { suites.host = host; }

}  // namespace

// Returns the shared object itself, so the overlay sees the suites fetched by the effect's load
// action.
const Suites& gain_suites() { return suites; }

OfxPlugin gain_plugin = {
    kOfxImageEffectPluginApi, kOfxImageEffectPluginApiVersion, "org.velumbra.test.gain", 1, 2, set_host, main_entry,
};

}  // namespace velumbra::testplugin
