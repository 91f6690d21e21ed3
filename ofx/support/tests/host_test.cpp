// The probe effect driven end to end by the project's OpenFX host, in strict mode: every test
// ends with no refused call and no broken rule on the host's records.
#include "tools/host/host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ofx/api/ofxGPURender.h"
#include "ofx/api/ofxImageEffect.h"
#include "ofx/support/status.h"
#include "ofx/support/tests/probe/names.h"
#include "tools/host/instance.h"
#include "tools/host/overlay.h"
#include "tools/host/plugin.h"

namespace {

using velumbra::host::Frame;
using velumbra::host::Host;
using velumbra::host::Instance;
using velumbra::host::Overlay;
using velumbra::host::ParamValue;
using velumbra::host::Plugin;
using velumbra::host::RenderMode;
using velumbra::host::RenderRequest;

// Builds a parameter value from one or two components. Single-valued parameters leave y at 0, and
// the tests read their result from numbers[0].
ParamValue number(double x, double y = 0) {
  ParamValue v;
  v.numbers[0] = x;
  v.numbers[1] = y;
  return v;
}

// Failures come back as an Error whose text names the status the effect returned.
std::string status_in(const std::string& message) {
  // Returns the first listed status whose name occurs in the message. None of these names is part
  // of another, so the order of the list does not affect the result.
  for (OfxStatus s : {kOfxStatErrUnsupported, kOfxStatErrValue, kOfxStatErrMemory, kOfxStatErrBadHandle,
                      kOfxStatErrUnknown, kOfxStatErrFatal, kOfxStatFailed})
    if (message.find(OFX::status_name(s)) != std::string::npos) return OFX::status_name(s);
  // The whole message is returned, so a failed comparison in a test prints what the host really
  // said.
  return "no status in: " + message;
}

// Gives each test a fresh host and keeps the instance under test. The helpers build on each other:
// instance() calls load(), and value() reads from the instance that instance() stored.
class ProbeThroughHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // A value inherited from the environment would make the probe fail in tests that expect it to
    // work.
    unsetenv("VELUMBRA_PROBE_FAIL");
    auto host = Host::create();
    // If this fails, host_ stays null and GoogleTest skips the test body but still runs TearDown.
    ASSERT_TRUE(host.has_value()) << host.error().message();
    host_ = std::move(*host);
  }

  void TearDown() override {
    // A fatal assertion can leave a test before it clears the variable itself, so it is cleared
    // here as well.
    unsetenv("VELUMBRA_PROBE_FAIL");
    // There is no host to check when its creation failed, in SetUp or in the middle of a test.
    if (!host_) return;
    // The records belong to the host and must be read before it is destroyed. ADD_FAILURE is not
    // fatal, so every refused call is reported and the clean-up below still runs.
    for (const auto& m : host_->misuse()) ADD_FAILURE() << "host refused: " << velumbra::host::to_string(m);
    // The instance goes before the host it was created through.
    instance_.reset();
    host_.reset();
  }

  // Returns null after recording a failure. GoogleTest's fatal assertions work only in functions
  // that return void, so this helper cannot stop the test itself and callers have to assert on the
  // pointer.
  Plugin* load() {
    auto plugin = host_->load_plugin(PROBE_BUNDLE);
    if (!plugin) ADD_FAILURE() << plugin.error().message();
    return plugin ? *plugin : nullptr;
  }

  // Loads the plug-in and creates an instance in the filter context. The fixture owns the instance
  // and the caller gets a plain pointer, which a second call would leave dangling because it
  // replaces instance_.
  Instance* instance() {
    Plugin* plugin = load();
    if (!plugin) return nullptr;
    auto created = plugin->create_instance(kOfxImageEffectContextFilter);
    if (!created) {
      ADD_FAILURE() << created.error().message();
      return nullptr;
    }
    instance_ = std::move(*created);
    return instance_.get();
  }

  // Reads a parameter of the stored instance at a time, so instance() must have succeeded before.
  // A failed read is recorded as a test failure and gives a default ParamValue, which lets the
  // test go on to its remaining checks.
  ParamValue value(const std::string& name, double time = 0) {
    auto v = instance_->param_value(name, time);
    if (!v) ADD_FAILURE() << name << ": " << v.error().message();
    return v ? *v : ParamValue{};
  }

  // Declared before instance_, so that even without TearDown the members' reverse order of
  // destruction would end the instance first.
  std::unique_ptr<Host> host_;
  std::unique_ptr<Instance> instance_;
};

// Checks what the probe declares in two steps: the effect's own properties are there once the
// plug-in is loaded, while clips and parameters appear only after describe_in_context. No instance
// is created.
TEST_F(ProbeThroughHost, DescribeDeclaresTheEffectItsClipsAndParametersOfEveryKind) {
  Plugin* plugin = load();
  ASSERT_NE(plugin, nullptr);
  const auto& effect = plugin->descriptor().props();
  EXPECT_EQ(effect.get_string(kOfxPropLabel), "Probe");
  EXPECT_EQ(effect.get_ints(kOfxPropVersion), (std::vector<int>{1, 2, 3, 45}));
  EXPECT_EQ(effect.get_string(kOfxImageEffectPluginPropGrouping), "Tests");
  // Written from the host description that the load action read.
  EXPECT_EQ(effect.get_string(kOfxPropPluginDescription), "Exercises the support library in " + host_->options().name +
                                                              " " + std::to_string(host_->options().version[0]));
  EXPECT_EQ(effect.get_strings(kOfxImageEffectPropSupportedContexts),
            (std::vector<std::string>{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
  EXPECT_EQ(effect.get_strings(kOfxImageEffectPropSupportedPixelDepths), (std::vector<std::string>{kOfxBitDepthFloat}));
  EXPECT_EQ(effect.get_string(kOfxImageEffectPluginRenderThreadSafety), kOfxImageEffectRenderFullySafe);
  EXPECT_EQ(effect.get_string(kOfxImageEffectPropOpenCLRenderSupported), "true");
  EXPECT_EQ(effect.get_string(kOfxImageEffectPropNoSpatialAwareness), "true");
  // Only the presence of an overlay entry point is checked here; the overlay test below drives its
  // behaviour.
  EXPECT_NE(effect.get_pointer(kOfxImageEffectPluginPropOverlayInteractV1), nullptr);

  auto described = plugin->describe_in_context(kOfxImageEffectContextFilter);
  ASSERT_TRUE(described.has_value()) << described.error().message();
  velumbra::host::Effect& context = **described;
  for (const char* clip : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
    // Fatal, because the next line dereferences the clip that was found.
    ASSERT_NE(context.find_clip(clip), nullptr) << clip;
    EXPECT_EQ(context.find_clip(clip)->props().get_strings(kOfxImageEffectPropSupportedComponents),
              (std::vector<std::string>{kOfxImageComponentRGBA}));
  }

  struct Declared {
    const char* name;
    const char* type;
  };
  // One parameter of each kind, paired with the type string the host must have recorded for it.
  for (const Declared& d :
       {Declared{probe::kPage, kOfxParamTypePage}, Declared{probe::kGroup, kOfxParamTypeGroup},
        Declared{probe::kGain, kOfxParamTypeDouble}, Declared{probe::kCount, kOfxParamTypeInteger},
        Declared{probe::kFlag, kOfxParamTypeBoolean}, Declared{probe::kMode, kOfxParamTypeChoice},
        Declared{probe::kSpace, kOfxParamTypeStrChoice}, Declared{probe::kPosition, kOfxParamTypeDouble2D},
        Declared{probe::kNote, kOfxParamTypeString}, Declared{probe::kRaise, kOfxParamTypePushButton}}) {
    const auto* param = context.params().find(d.name);
    ASSERT_NE(param, nullptr) << d.name;
    EXPECT_EQ(param->type(), d.type) << d.name;
    // The page and the group itself are left out of the parent check; the other parameters in the
    // table must sit inside probe::kGroup.
    if (std::string(d.type) != kOfxParamTypePage && std::string(d.type) != kOfxParamTypeGroup) {
      EXPECT_EQ(param->props().get_string(kOfxParamPropParent), probe::kGroup) << d.name;
    }
  }
  const auto& params = context.params();
  EXPECT_EQ(params.find(probe::kGain)->props().get_double(kOfxParamPropDefault), 0.25);
  EXPECT_EQ(params.find(probe::kGain)->props().get_double(kOfxParamPropMax), 10);
  EXPECT_EQ(params.find(probe::kGain)->props().get_string(kOfxParamPropDoubleType), kOfxParamDoubleTypeScale);
  EXPECT_EQ(params.find(probe::kMode)->props().get_strings(kOfxParamPropChoiceOption),
            (std::vector<std::string>{"Normal", "Luma"}));
  // This choice must be declared as not persistent, hence the 0.
  EXPECT_EQ(params.find(probe::kMode)->props().get_int(kOfxParamPropPersistant), 0);
  // A string choice has two parallel lists: the enum strings identify the options and the option
  // strings are their labels. Here "rec_2020_g22" goes with "Rec.2020", both at index 1.
  EXPECT_EQ(params.find(probe::kSpace)->props().get_strings(kOfxParamPropChoiceEnum),
            (std::vector<std::string>{"rec_709_g22", "rec_2020_g22"}));
  EXPECT_EQ(params.find(probe::kSpace)->props().get_strings(kOfxParamPropChoiceOption),
            (std::vector<std::string>{"Rec.709", "Rec.2020"}));
  // The default of a string choice is the enum string itself, whereas the plain choice
  // probe::kMode takes an index as its default.
  EXPECT_EQ(params.find(probe::kSpace)->props().get_string(kOfxParamPropDefault), "rec_2020_g22");
  EXPECT_EQ(params.find(probe::kPosition)->props().get_string(kOfxParamPropDefaultCoordinateSystem),
            kOfxParamCoordinatesNormalised);
  EXPECT_EQ(params.find(probe::kDragging)->props().get_int(kOfxParamPropSecret), 1);
  EXPECT_EQ(params.find("hiddenGroup")->props().get_int(kOfxParamPropSecret), 1);
  EXPECT_EQ(params.find(probe::kPage)->props().get_strings(kOfxParamPropPageChild).size(), 9u);
}

// Sets one parameter as the user and reads the probe's log of changes, kept in probe::kNote, to
// see which changes reached it, in which order and with which reason.
TEST_F(ProbeThroughHost, InstanceChangesReachChangedParamWithTheirReason) {
  Instance* probe = instance();
  ASSERT_NE(probe, nullptr);
  // set_param returns an error object that tests true on failure, so ASSERT_FALSE means that the
  // edit succeeded.
  ASSERT_FALSE(probe->set_param(probe::kGain, number(2)));
  // The user's gain edit makes the effect write "count", which the host reports as a plug-in edit.
  EXPECT_EQ(value(probe::kCount).numbers[0], 20);
  // The match is exact, so it also shows that writing the note adds no entry of its own to the
  // log.
  EXPECT_EQ(value(probe::kNote).text, "gain:user;count:plugin;");
}

// One press of the button replaces option lists, values, defaults, keys and flags on a live
// instance. The test reads them back from the instance's own parameters, not from the plug-in's
// descriptor.
TEST_F(ProbeThroughHost, ButtonRebuildsOptionListsAndChangesFlags) {
  Instance* probe = instance();
  ASSERT_NE(probe, nullptr);
  // Sets a gain of 4 at time 10, so that the read at time 10 after the button press can tell
  // whether this key is gone.
  ASSERT_FALSE(probe->set_param(probe::kGain, number(4), 10.0));
  ASSERT_FALSE(probe->press_button(probe::kRaise));
  // Only the start of the log is compared, cut to the length of the expected text, so entries that
  // follow it do not matter. A shorter log gives a shorter string and fails the comparison.
  EXPECT_EQ(
      value(probe::kNote).text.substr(0, std::string("gain:user;count:plugin;raise:user;options:Zero,B,C;").size()),
      "gain:user;count:plugin;raise:user;options:Zero,B,C;");
  const auto& params = probe->effect().params();
  EXPECT_EQ(params.find(probe::kMode)->props().get_strings(kOfxParamPropChoiceOption),
            (std::vector<std::string>{"Zero", "B", "C"}));
  // The value is an index into the new list, so 2 selects "C", while the default of 1 checked next
  // stands for "B".
  EXPECT_EQ(value(probe::kMode).numbers[0], 2);
  EXPECT_EQ(params.find(probe::kMode)->props().get_int(kOfxParamPropDefault), 1);
  // A surviving key would still give 4 here.
  EXPECT_EQ(value(probe::kGain, 10).numbers[0], 0.75) << "the gain's key survived deleteAllKeys";
  EXPECT_EQ(params.find(probe::kSpace)->props().get_strings(kOfxParamPropChoiceEnum),
            (std::vector<std::string>{"x", "y"}));
  // A string choice holds the text of its enum entry, so the value is "y" and not the index 1.
  EXPECT_EQ(value(probe::kSpace).text, "y");
  EXPECT_EQ(params.find(probe::kCount)->props().get_int(kOfxParamPropSecret), 1);
  EXPECT_EQ(params.find(probe::kCount)->props().get_string(kOfxParamPropHint), "Hidden by the button");
  EXPECT_EQ(params.find(probe::kFlag)->props().get_int(kOfxParamPropEnabled), 0);
  // The text goes through a "%s" format: its own percent signs reach the user as they are.
  bool found = false;
  // Other messages may be recorded as well; one that matches in type, id and text is enough.
  for (const auto& m : host_->messages())
    found |= m.type == kOfxMessageWarning && m.id == "probe" && m.text == "100% done %s %n";
  EXPECT_TRUE(found);
}

// Renders the same frame through both paths and expects the same result from each, with the gain
// taken at the time of the render request.
TEST_F(ProbeThroughHost, RendersTheGainAtTheFrameTimeOnTheCpuAndWithTheHostsOpenClQueue) {
  Instance* probe = instance();
  ASSERT_NE(probe, nullptr);
  // Two keys make the gain depend on time: 1.5 at time 0 and 3.5 at time 10. The render at time 5
  // lies halfway, so the gain is 1.5 + (3.5 - 1.5) * 5 / 10 = 2.5, and reading it at either key's
  // time would not give the expected pixels.
  ASSERT_FALSE(probe->set_param(probe::kGain, number(1.5), 0.0));
  ASSERT_FALSE(probe->set_param(probe::kGain, number(3.5), 10.0));
  const Frame source(8, 4);

  auto opencl = host_->opencl();
  // A missing device fails the test instead of skipping the OpenCL half, and the message tells the
  // reader what to install.
  ASSERT_TRUE(opencl.has_value()) << "an OpenCL device is needed (PoCL's CPU device will do): "
                                  << opencl.error().message();
  for (RenderMode mode : {RenderMode::cpu, RenderMode::opencl}) {
    auto out = probe->render(source, RenderRequest{.time = 5, .mode = mode});
    ASSERT_TRUE(out.has_value()) << out.error().message();
    // The size is checked first, because the loop below would pass on an empty output without
    // comparing anything.
    ASSERT_EQ(out->pixels.size(), source.pixels.size());
    for (float v : out->pixels) ASSERT_FLOAT_EQ(v, 2.5f) << (mode == RenderMode::cpu ? "cpu" : "opencl");
  }
}

// The result has two layers: the outer one tells whether the action succeeded, the inner one
// whether the effect named a clip to pass through.
TEST_F(ProbeThroughHost, IsIdentityNamesTheSourceClip) {
  Instance* probe = instance();
  ASSERT_NE(probe, nullptr);
  auto identity = probe->is_identity(0);
  ASSERT_TRUE(identity.has_value()) << identity.error().message();
  // With the default gain of 0.25 the effect changes the picture, so the call succeeds but holds
  // no identity.
  EXPECT_FALSE(identity->has_value());
  ASSERT_FALSE(probe->set_param(probe::kGain, number(1)));
  // Asked at time 3 with a gain of 1, the effect must name the source clip at that same time.
  identity = probe->is_identity(3);
  ASSERT_TRUE(identity.has_value() && identity->has_value());
  EXPECT_EQ((*identity)->clip, kOfxImageEffectSimpleSourceClipName);
  EXPECT_EQ((*identity)->time, 3);
}

// Follows one drag from pen down to pen up, then a loss of focus and a press on a hidden
// parameter. The overlay is a local variable, so it is gone before TearDown destroys its instance.
TEST_F(ProbeThroughHost, OverlayFollowsThePenAndAsksForARedrawOnFocusLoss) {
  Instance* probe = instance();
  ASSERT_NE(probe, nullptr);
  auto overlay = probe->overlay();
  ASSERT_TRUE(overlay.has_value()) << overlay.error().message();
  Overlay& o = **overlay;

  auto moved = o.pen_motion({.x = 100, .y = 100});
  // The outer result tells whether the action succeeded, the inner bool whether the overlay used
  // the event.
  ASSERT_TRUE(moved.has_value());
  EXPECT_FALSE(*moved) << "motion without a pen down is not used";

  // value_or(false) makes a failed action and an unused event both fail the assertion.
  ASSERT_TRUE(o.pen_down({.x = 960, .y = 540}).value_or(false));
  EXPECT_EQ(value(probe::kDragging).numbers[0], 1);
  // The pen position is stored as a fraction of a 1920 by 1080 area: 960 / 1920 and 540 / 1080 are
  // both 0.5. The move to (480, 810) then gives 0.25 and 0.75. These fractions are exact in
  // binary, so plain equality is enough.
  EXPECT_EQ(value(probe::kPosition).numbers[0], 0.5);
  EXPECT_EQ(value(probe::kPosition).numbers[1], 0.5);
  ASSERT_TRUE(o.pen_motion({.x = 480, .y = 810}).value_or(false));
  EXPECT_EQ(value(probe::kPosition).numbers[0], 0.25);
  EXPECT_EQ(value(probe::kPosition).numbers[1], 0.75);
  ASSERT_TRUE(o.pen_up({.x = 480, .y = 810}).value_or(false));
  // Releasing the pen ends the drag and keeps the last position.
  EXPECT_EQ(value(probe::kDragging).numbers[0], 0);

  ASSERT_TRUE(o.lose_focus().has_value());
  EXPECT_EQ(o.redraw_requests(), 1);

  // Once the host hides the position, the overlay leaves the pen alone.
  probe->effect().params().find(probe::kPosition)->props().set(kOfxParamPropSecret, {1});
  // The event itself must still succeed; it is only reported as unused, and no drag starts.
  auto used = o.pen_down({.x = 10, .y = 10});
  ASSERT_TRUE(used.has_value());
  EXPECT_FALSE(*used);
  EXPECT_EQ(value(probe::kDragging).numbers[0], 0);
}

// Every kind of exception, thrown from every action, comes back to the host as its status; the
// host (this process) goes on, and the same host then loads and renders normally.
TEST_F(ProbeThroughHost, ExceptionsFromEveryActionBecomeTheirStatus) {
  struct Kind {
    const char* name;
    OfxStatus status;
  };
  // Two ways of running out of memory share one status, and the last two kinds both fall back to
  // kOfxStatFailed. With ten actions and these six kinds the loops run 60 rounds.
  const Kind kinds[] = {
      {"unsupported", kOfxStatErrUnsupported}, {"value", kOfxStatErrValue}, {"memory", kOfxStatErrMemory},
      {"bad_alloc", kOfxStatErrMemory},        {"runtime", kOfxStatFailed}, {"other", kOfxStatFailed}};
  const char* actions[] = {"load",       "describe",     "describeInContext", "createInstance", "render",
                           "isIdentity", "changedParam", "beginSequence",     "interactCreate", "penDown"};
  for (const char* action : actions) {
    for (const Kind& kind : kinds) {
      // Adds the action and kind to every failure message of the round, for example
      // "render:value".
      SCOPED_TRACE(std::string(action) + ":" + kind.name);
      // Checks the host of the previous round before it is replaced; TearDown does this for the
      // last one.
      for (const auto& m : host_->misuse()) ADD_FAILURE() << "host refused: " << velumbra::host::to_string(m);
      host_.reset();
      auto host = Host::create();
      ASSERT_TRUE(host.has_value());
      host_ = std::move(*host);
      const std::string request = std::string(action) + ":" + kind.name;
      // Set before the plug-in is loaded, because the load and describe actions already have to
      // fail.
      setenv("VELUMBRA_PROBE_FAIL", request.c_str(), 1);
      const std::string expected = OFX::status_name(kind.status);
      const std::string a = action;

      auto plugin = host_->load_plugin(PROBE_BUNDLE);
      // Both actions run inside load_plugin, so their failure shows there and no plug-in is left
      // to go on with.
      if (a == "load" || a == "describe") {
        ASSERT_FALSE(plugin.has_value());
        EXPECT_EQ(status_in(plugin.error().message()), expected);
        continue;
      }
      ASSERT_TRUE(plugin.has_value()) << plugin.error().message();
      auto created = (*plugin)->create_instance(kOfxImageEffectContextFilter);
      // create_instance describes the context as well as creating the instance, so either failure
      // comes back from this one call.
      if (a == "describeInContext" || a == "createInstance") {
        ASSERT_FALSE(created.has_value());
        EXPECT_EQ(status_in(created.error().message()), expected);
        continue;
      }
      ASSERT_TRUE(created.has_value()) << created.error().message();
      Instance& probe = **created;
      if (a == "render") {
        auto out = probe.render(Frame(4, 2), RenderRequest{});
        ASSERT_FALSE(out.has_value());
        EXPECT_EQ(status_in(out.error().message()), expected);
      } else if (a == "isIdentity") {
        auto identity = probe.is_identity(0);
        ASSERT_FALSE(identity.has_value());
        EXPECT_EQ(status_in(identity.error().message()), expected);
      } else if (a == "changedParam") {
        // Any user edit would do to trigger the action; the value itself is not checked.
        velumbra::Error error = probe.set_param(probe::kFlag, number(0));
        ASSERT_TRUE(error);
        EXPECT_EQ(status_in(error.message()), expected);
      } else if (a == "beginSequence") {
        velumbra::Error error = probe.begin_sequence(0, 1, RenderMode::cpu);
        ASSERT_TRUE(error);
        EXPECT_EQ(status_in(error.message()), expected);
      } else if (a == "interactCreate") {
        auto overlay = probe.overlay();
        ASSERT_FALSE(overlay.has_value());
        EXPECT_EQ(status_in(overlay.error().message()), expected);
      } else if (a == "penDown") {
        auto overlay = probe.overlay();
        // In this round creating the overlay must succeed, since the failure belongs to the pen
        // event alone.
        ASSERT_TRUE(overlay.has_value()) << overlay.error().message();
        auto used = (*overlay)->pen_down({.x = 1, .y = 1});
        ASSERT_FALSE(used.has_value());
        EXPECT_EQ(status_in(used.error().message()), expected);
      }
      // The instance survived its failed action and works.
      unsetenv("VELUMBRA_PROBE_FAIL");
      // Rounds that fail before an instance exists have already continued, so this render covers
      // the remaining six actions.
      auto out = probe.render(Frame(4, 2), RenderRequest{});
      EXPECT_TRUE(out.has_value()) << out.error().message();
      // Destroys the instance while its host is still alive, as the next round starts by replacing
      // the host.
      created->reset();
    }
  }
}

}  // namespace
