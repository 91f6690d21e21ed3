// The probe effect: a small effect written on the support library, whose every action a test can
// drive through the project's host. It fills the output with the "gain" value, on the CPU or with
// the host's OpenCL queue, and logs the instance changes it sees into "note".

#include <CL/cl.h>

#include <string>
#include <vector>

#include "ofx/support/support.h"
#include "ofx/support/tests/probe/failure.h"
#include "ofx/support/tests/probe/names.h"
#include "ofx/support/tests/probe/overlay.h"

namespace probe {
namespace {

// The switch has no default, so a reason outside the three cases drops out of it and is logged as
// "?".
const char* reason_name(OFX::InstanceChangeReason reason) {
  switch (reason) {
    case OFX::eChangeUserEdit:
      return "user";
    case OFX::eChangePluginEdit:
      return "plugin";
    case OFX::eChangeTime:
      return "time";
  }
  return "?";
}

// Writes one value into every channel of every pixel of the destination.
class FillProcessor : public OFX::ImageProcessor {
 public:
  FillProcessor(OFX::ImageEffect& effect, float value) : ImageProcessor(effect), value_(value) {}

  void processImagesOpenCL() override {
    auto queue = static_cast<cl_command_queue>(_pOpenCLCmdQ);
    // In an OpenCL render the pixel pointer is really a cl_mem handle, not an address to
    // dereference. A null queue or buffer is refused before either reaches OpenCL.
    auto buffer = static_cast<cl_mem>(_dstImg->getPixelData());
    if (!queue || !buffer) OFX::throwSuiteStatusException(kOfxStatErrBadHandle);
    // The fill covers the whole buffer, not the render window, so its length is asked of the
    // memory object. describe() declares tiles unsupported.
    size_t bytes = 0;
    if (clGetMemObjectInfo(buffer, CL_MEM_SIZE, sizeof bytes, &bytes, nullptr) != CL_SUCCESS)
      OFX::throwSuiteStatusException(kOfxStatErrBadHandle);
    // OpenCL accepts a fill size only in multiples of the pattern, here 16 bytes: 1920 by 1080
    // pixels are 33177600 bytes, or 2073600 patterns.
    const cl_float4 pattern{{value_, value_, value_, value_}};
    // This queues the fill without waiting for it. The pattern may live on the stack, as OpenCL no
    // longer needs it once the call returns.
    if (clEnqueueFillBuffer(queue, buffer, &pattern, sizeof pattern, 0, bytes, 0, nullptr, nullptr) != CL_SUCCESS)
      OFX::throwSuiteStatusException(kOfxStatFailed);
  }

  // The window is half-open: x2 and y2 are not written. Separate windows can be filled at once,
  // since each call writes only its own pixels and changes no member.
  void multiThreadProcessImages(OfxRectI window) override {
    const OfxRectI bounds = _dstImg->getBounds();
    auto* base = static_cast<char*>(_dstImg->getPixelData());
    for (int y = window.y1; y < window.y2; ++y) {
      // Window coordinates are relative to the image's space, so the corner of the bounds is
      // subtracted. The offset needs ptrdiff_t: row 10000 at 320000 bytes per row is 3.2 billion,
      // beyond a 32-bit int.
      auto* row = reinterpret_cast<float*>(base + std::ptrdiff_t(y - bounds.y1) * _dstImg->getRowBytes());
      // With bounds.x1 at 10, x = 12 writes floats 8 to 11 of the row. This relies on the RGBA
      // float format that render() checks.
      for (int x = window.x1; x < window.x2; ++x)
        for (int c = 0; c < 4; ++c) row[(x - bounds.x1) * 4 + c] = value_;
    }
  }

 private:
  float value_;
};

// The constructor looks up clips and parameters by the names describeInContext() defined, and the
// actions reuse those pointers. "position" and "dragging" are fetched by the overlay instead.
class ProbeEffect : public OFX::ImageEffect {
 public:
  explicit ProbeEffect(OfxImageEffectHandle handle)
      : ImageEffect(handle),
        output_(fetchClip(kOfxImageEffectOutputClipName)),
        source_(fetchClip(kOfxImageEffectSimpleSourceClipName)),
        gain_(fetchDoubleParam(kGain)),
        count_(fetchIntParam(kCount)),
        flag_(fetchBooleanParam(kFlag)),
        mode_(fetchChoiceParam(kMode)),
        space_(fetchStrChoiceParam(kSpace)),
        note_(fetchStringParam(kNote)) {
    // The member initialisers have already run, so a failed fetch surfaces before a requested
    // failure.
    fail_if_asked("createInstance");
    // The parameter set's own contract: absent names are not errors, wrong kinds are.
    if (paramExists("absent") || !paramExists(kGain)) throw std::logic_error("paramExists is wrong");
    // Compares addresses: fetching a name again must give the object already held in gain_.
    if (fetchDoubleParam(kGain) != gain_) throw std::logic_error("a second fetch gave another object");
    // The fetch is expected to throw TypeRequest. If it returns, the logic_error passes the
    // handler below and creation fails.
    try {
      fetchBooleanParam(kGain);
      throw std::logic_error("a double parameter was handed out as a boolean");
    } catch (const OFX::Exception::TypeRequest&) {
    }
  }

  void render(const OFX::RenderArguments& args) override {
    fail_if_asked("render");
    // The fill writes 16 bytes per pixel, so a byte RGBA image, with 4 bytes per pixel, would be
    // overrun.
    if (output_->getPixelDepth() != OFX::eBitDepthFloat || output_->getPixelComponents() != OFX::ePixelComponentRGBA)
      OFX::throwSuiteStatusException(kOfxStatErrUnsupported);
    std::unique_ptr<OFX::Image> source(source_->fetchImage(args.time));
    // The image must outlive process(). The unique_ptr also releases it when a later step throws.
    std::unique_ptr<OFX::Image> output(output_->fetchImage(args.time));
    if (!output) OFX::throwSuiteStatusException(kOfxStatFailed);
    // Sampled at the render time, so an animated gain gives this frame's value.
    FillProcessor processor(*this, float(gain_->getValueAtTime(args.time)));
    // The destination, window and GPU arguments must all be in place before process() runs the
    // fill.
    processor.setDstImg(output.get());
    processor.setRenderWindow(args.renderWindow);
    processor.setGPURenderArgs(args);
    processor.process();
  }

  // The result travels through clip and time, which are written only when the answer is true.
  bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& clip, double& time) override {
    fail_if_asked("isIdentity");
    // A gain of exactly 1 passes the source through.
    if (gain_->getValueAtTime(args.time) != 1.0) return false;
    clip = source_;
    time = args.time;
    return true;
  }

  void beginSequenceRender(const OFX::BeginSequenceRenderArguments&) override { fail_if_asked("beginSequence"); }

  void changedParam(const OFX::InstanceChangedArgs& args, const std::string& name) override {
    fail_if_asked("changedParam");
    // Writing "note" below can itself be reported as a change. Without this return, each entry
    // could cause another.
    if (name == kNote) return;  // our own log entries
    // Appends an entry such as "gain:user;". It comes before raise(), so a press logs
    // "raise:user;" ahead of the "options:" entry.
    note_->setValue(note_->getValue() + name + ":" + reason_name(args.reason) + ";");
    // Only a user's edit updates "count", so the gain set in raise() does not. The product is
    // truncated: 0.75 gives 7.5, stored as 7. A gain of 0 to 10 stays within the count's range of
    // 0 to 100.
    if (name == kGain && args.reason == OFX::eChangeUserEdit)
      count_->setValue(int(gain_->getValueAtTime(args.time) * 10));
    if (name == kRaise) raise();
  }

 private:
  // The button rebuilds both option lists, hides "count", disables "flag" and posts a message
  // whose text looks like a format.
  void raise() {
    // Emptied first, so the new options are numbered from 0 instead of following the old ones.
    mode_->resetOptions();
    for (const char* option : {"A", "B", "C"}) mode_->appendOption(option);
    mode_->setOption(0, "Zero");
    std::string options;
    // Option 0 has been renamed by now, so the log gains "options:Zero,B,C;".
    for (int i = 0; i < mode_->getNOptions(); ++i) options += (i ? "," : "") + mode_->getOption(i);
    note_->setValue(note_->getValue() + "options:" + options + ";");
    mode_->setDefault(1);
    // Time comes first, then the index: this selects "C" at time 0. Index 2 exists only because
    // three options were appended above.
    mode_->setValueAtTime(0, 2);

    space_->resetOptions();
    space_->appendOption("x", "Ex");
    space_->appendOption("y", "Why");
    // Selects by the option's string value, not its label "Why", so the option must be appended
    // first.
    space_->setValue("y");

    count_->setIsSecret(true);
    count_->setHint("Hidden by the button");
    flag_->setEnabled(false);
    // Back to one constant value, whatever keys the gain had.
    gain_->deleteAllKeys();
    gain_->setValue(0.75);
    // No arguments follow the text: read as a printf format, its %s and %n would use arguments
    // that do not exist.
    sendMessage(OFX::eMessageWarning, "probe", "100% done %s %n");
  }

  OFX::Clip* output_;
  OFX::Clip* source_;
  OFX::DoubleParam* gain_;
  OFX::IntParam* count_;
  OFX::BooleanParam* flag_;
  OFX::ChoiceParam* mode_;
  OFX::StrChoiceParam* space_;
  OFX::StringParam* note_;
};

// Describes the plug-in in general, then its clips and parameters for a context, and creates the
// instances.
class ProbeFactory : public OFX::PluginFactoryHelper<ProbeFactory> {
 public:
  ProbeFactory() : PluginFactoryHelper(kId, 1, 2) {}

  void load() override { fail_if_asked("load"); }

  void describe(OFX::ImageEffectDescriptor& d) override {
    fail_if_asked("describe");
    d.setVersion(1, 2, 3, 45, kId);
    d.setLabels("Probe", "Probe", "Support library probe");
    d.setPluginGrouping("Tests");
    const OFX::ImageEffectHostDescription& host = *OFX::getImageEffectHostDescription();
    d.setPluginDescription("Exercises the support library in " + host.hostName + " " +
                           std::to_string(host.versionMajor));
    d.addSupportedContext(OFX::eContextFilter);
    d.addSupportedContext(OFX::eContextGeneral);
    d.addSupportedBitDepth(OFX::eBitDepthFloat);
    d.setOverlayInteractDescriptor(new PositionOverlayDescriptor);
    d.setSingleInstance(false);
    d.setHostFrameThreading(true);
    d.setTemporalClipAccess(false);
    d.setRenderTwiceAlways(false);
    d.setSupportsMultipleClipPARs(false);
    d.setSupportsMultiResolution(false);
    d.setSupportsTiles(false);
    // render() keeps its images and processor in local variables and leaves the members unchanged,
    // so calls share no working state of the effect.
    d.setRenderThreadSafety(OFX::eRenderFullySafe);
    d.setSupportsOpenCLRender(true);
    d.setNoSpatialAwareness(true);
  }

  // Both contexts get the same clips and parameters, as the context argument is ignored. The names
  // must match those fetched by ProbeEffect and the overlay.
  void describeInContext(OFX::ImageEffectDescriptor& d, OFX::ContextEnum) override {
    fail_if_asked("describeInContext");
    // RGBA here and float depth in describe() together form the format render() accepts.
    for (const char* name : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
      OFX::ClipDescriptor* clip = d.defineClip(name);
      clip->addSupportedComponent(OFX::ePixelComponentRGBA);
      clip->setTemporalClipAccess(false);
      clip->setSupportsTiles(false);
      clip->setIsMask(false);
    }
    // The page and group come first because each later parameter is attached to them.
    OFX::PageParamDescriptor* page = d.definePageParam(kPage);
    OFX::GroupParamDescriptor* group = d.defineGroupParam(kGroup);
    group->setLabels("Probe", "Probe", "Probe parameters");
    group->setHint("Probe");
    group->setOpen(true);
    OFX::GroupParamDescriptor* hidden = d.defineGroupParam("hiddenGroup");
    hidden->setLabels("Hidden", "Hidden", "Hidden");
    hidden->setIsSecret(true);

    OFX::DoubleParamDescriptor* gain = d.defineDoubleParam(kGain);
    gain->setLabels("Gain", "Gain", "Gain");
    gain->setHint("Output value");
    gain->setDefault(0.25);
    gain->setRange(0, 10);
    gain->setDisplayRange(0, 10);
    gain->setIncrement(0.01);
    gain->setDoubleType(OFX::eDoubleTypeScale);
    gain->setEvaluateOnChange(true);
    gain->setParent(*group);
    page->addChild(*gain);

    OFX::IntParamDescriptor* count = d.defineIntParam(kCount);
    count->setLabels("Count", "Count", "Count");
    count->setDefault(3);
    count->setRange(0, 100);
    count->setDisplayRange(0, 100);
    count->setParent(*group);
    page->addChild(*count);

    OFX::BooleanParamDescriptor* flag = d.defineBooleanParam(kFlag);
    flag->setLabels("Flag", "Flag", "Flag");
    flag->setDefault(true);
    flag->setAnimates(false);
    flag->setParent(*group);
    page->addChild(*flag);

    OFX::ChoiceParamDescriptor* mode = d.defineChoiceParam(kMode);
    mode->setLabels("Mode", "Mode", "Mode");
    mode->setAnimates(true);
    mode->setEvaluateOnChange(true);
    mode->setIsPersistent(false);
    mode->appendOption("Normal", "Normal");
    mode->appendOption("Luma", "Luma");
    // Indices start at 0, so this is "Luma".
    mode->setDefault(1);
    mode->setParent(*group);
    page->addChild(*mode);

    OFX::StrChoiceParamDescriptor* space = d.defineStrChoiceParam(kSpace);
    space->setLabels("Space", "Space", "Space");
    space->setAnimates(false);
    space->setIsPersistent(false);
    space->appendOption("rec_709_g22", "Rec.709");
    space->appendOption("rec_2020_g22", "Rec.2020");
    // The default names an option's string value, not its label.
    space->setDefault("rec_2020_g22");
    space->setParent(*group);
    page->addChild(*space);

    OFX::BooleanParamDescriptor* dragging = d.defineBooleanParam(kDragging);
    dragging->setLabels("Dragging", "Dragging", "Dragging");
    dragging->setDefault(false);
    dragging->setIsSecret(true);
    dragging->setParent(*group);
    page->addChild(*dragging);

    OFX::Double2DParamDescriptor* position = d.defineDouble2DParam(kPosition);
    position->setLabel("Center");
    position->setHint("Centre of the probe");
    position->setDefault(0, 0);
    position->setDoubleType(OFX::eDoubleTypeXYAbsolute);
    // The overlay stores the pen position divided by the project size: x = 960 in a width of 1920
    // becomes 0.5.
    position->setDefaultCoordinateSystem(OFX::eCoordinatesNormalised);
    position->setParent(*group);
    // Under this same condition the overlay's penDown() declines the pen, leaving the position to
    // the host's handle.
    if (position->getHostHasNativeOverlayHandle()) position->setUseHostNativeOverlayHandle(true);
    page->addChild(*position);

    OFX::StringParamDescriptor* note = d.defineStringParam(kNote);
    note->setLabels("Note", "Note", "Note");
    note->setDefault("");
    note->setStringType(OFX::eStringTypeSingleLine);
    note->setAnimates(false);
    note->setIsSecret(true);
    note->setParent(*group);
    page->addChild(*note);

    // A press reaches changedParam() under this name, which then calls raise().
    OFX::PushButtonParamDescriptor* raise = d.definePushButtonParam(kRaise);
    raise->setLabels("Raise", "Raise", "Raise");
    raise->setHint("Rebuilds the option lists");
    raise->setParent(*group);
    page->addChild(*raise);

    // A second definition of a name of the same kind joins the first.
    if (d.defineGroupParam(kGroup) != group) throw std::logic_error("a group was defined twice");
  }

  OFX::ImageEffect* createInstance(OfxImageEffectHandle handle, OFX::ContextEnum) override {
    // The caller receives the new object. If the constructor throws, the language frees the memory
    // and the exception goes on to the caller.
    return new ProbeEffect(handle);
  }
};

}  // namespace
}  // namespace probe

void OFX::Plugin::getPluginIDs(PluginFactoryArray& factories) {
  // Static, because the list holds only a pointer, which must stay valid after this function
  // returns.
  static probe::ProbeFactory factory;
  factories.push_back(&factory);
}
