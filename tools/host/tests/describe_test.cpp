// What the host records of describe and describe-in-context, and what it refuses.

#include "tools/host/suites.h"
#include "tools/host/tests/fixture.h"

namespace velumbra::host::testing {
namespace {

// Checks what describing a plug-in leaves in the host, and what the host does with calls that
// break the rules. The fixture has loaded the gain effect, so its descriptor is ready to read;
// describing it in a context then yields a separate effect with clips and parameters. The last two
// tests provoke refusals, one through a plug-in that misbehaves and one by calling the suites
// directly, and compare the host's misuse records with what was done.
TEST_F(HostTest, DescribeFillsTheDescriptor) {
  const PropertySet& p = plugin->descriptor().props();
  EXPECT_EQ(p.get_string(kOfxPropLabel), "Velumbra Test Gain");
  EXPECT_EQ(p.get_strings(kOfxImageEffectPropSupportedContexts),
            (std::vector<std::string>{kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}));
  EXPECT_EQ(p.get_strings(kOfxImageEffectPropSupportedPixelDepths), std::vector<std::string>{kOfxBitDepthFloat});
  EXPECT_EQ(p.get_string(kOfxImageEffectPropOpenCLRenderSupported), "true");
  EXPECT_EQ(p.get_string(kOfxImageEffectPluginRenderThreadSafety), kOfxImageEffectRenderFullySafe);
  EXPECT_EQ(p.get_ints(kOfxPropVersion), (std::vector<int>{1, 2, 0}));
  EXPECT_NE(p.get_pointer(kOfxImageEffectPluginPropOverlayInteractV1), nullptr);
  EXPECT_EQ(p.get_string(kOfxPluginPropFilePath), VELUMBRA_TEST_BUNDLE);
  // The plug-in fetched its suites in load, by name and version.
  EXPECT_TRUE(called("fetchSuite", kOfxParameterSuite));
  EXPECT_TRUE(called("fetchSuite", kOfxMessageSuite));
}

// Follows one describe-in-context from the returned effect through its clips and parameters, then
// asks again for the same context and for one that the plug-in does not list among its supported
// contexts.
TEST_F(HostTest, DescribeInContextDefinesClipsAndParameters) {
  auto described = plugin->describe_in_context(kOfxImageEffectContextFilter);
  ASSERT_TRUE(described) << described.error().message();
  Effect& d = **described;
  EXPECT_EQ(d.props().get_string(kOfxImageEffectPropContext), kOfxImageEffectContextFilter);
  ASSERT_EQ(d.clips().size(), 2u);
  for (const auto& clip : d.clips())
    EXPECT_EQ(clip->props().get_strings(kOfxImageEffectPropSupportedComponents),
              std::vector<std::string>{kOfxImageComponentRGBA});

  std::vector<std::pair<std::string, std::string>> params;
  // Names and types are gathered in the order the parameter set holds them, so the comparison
  // below fails on a changed order as well as on a missing or mistyped parameter.
  for (const auto& param : d.params().params()) params.emplace_back(param->name(), param->type());
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"settings", kOfxParamTypeGroup},   {"gain", kOfxParamTypeDouble},      {"invert", kOfxParamTypeBoolean},
      {"mode", kOfxParamTypeChoice},      {"channel", kOfxParamTypeStrChoice}, {"tint", kOfxParamTypeRGBA},
      {"centre", kOfxParamTypeDouble2D},  {"count", kOfxParamTypeInteger},    {"note", kOfxParamTypeString},
      {"reset", kOfxParamTypePushButton}, {"fail", kOfxParamTypeBoolean},     {"main", kOfxParamTypePage}};
  EXPECT_EQ(params, expected);

  const PropertySet& gain = d.params().find("gain")->props();
  EXPECT_EQ(gain.get_doubles(kOfxParamPropDefault), std::vector<double>{1.0});
  EXPECT_EQ(gain.get_doubles(kOfxParamPropMin), std::vector<double>{0.0});
  EXPECT_EQ(gain.get_doubles(kOfxParamPropMax), std::vector<double>{4.0});
  EXPECT_EQ(gain.get_string(kOfxParamPropParent), "settings");
  EXPECT_EQ(gain.get_string(kOfxParamPropHint), "Multiplies the colour channels.");
  const PropertySet& channel = d.params().find("channel")->props();
  EXPECT_EQ(channel.get_strings(kOfxParamPropChoiceEnum), (std::vector<std::string>{"all", "red"}));
  EXPECT_EQ(channel.get_strings(kOfxParamPropChoiceOption), (std::vector<std::string>{"All", "Red only"}));
  EXPECT_EQ(d.params().find("fail")->props().get_int(kOfxParamPropSecret), 1);
  // Twelve parameters are defined, and the page has one child fewer, 11, since it does not list
  // itself.
  EXPECT_EQ(d.params().find("main")->props().dimension(kOfxParamPropPageChild), 11);

  // A second request is answered from the first description.
  auto again = plugin->describe_in_context(kOfxImageEffectContextFilter);
  ASSERT_TRUE(again);
  // This compares the pointers, not the contents: a second description with equal properties but
  // its own effect would fail.
  EXPECT_EQ(*again, *described);
  auto unsupported = plugin->describe_in_context(kOfxImageEffectContextGenerator);
  EXPECT_FALSE(unsupported);
}

TEST_F(HostTest, RefusesAndRecordsEveryMisuse) {
  // TearDown fails a test that leaves misuse behind unless this flag is off. It is cleared before
  // the load, so an early ASSERT does not add a second, misleading failure.
  expect_clean = false;
  auto misuse = host->load_plugin(VELUMBRA_TEST_BUNDLE, misuse_id);
  ASSERT_TRUE(misuse) << misuse.error().message();
  ASSERT_TRUE((*misuse)->describe_in_context(kOfxImageEffectContextFilter));

  struct Expected {
    std::string function;
    OfxStatus status;
    std::string name;
    // Stays false unless a row sets it, as only the lookup of the misspelt "gian" does.
    bool probe = false;
  };
  // The rows stand in the order in which the host records the refusals, because the loop matches
  // them by index.
  const std::vector<Expected> expected = {
      {"propSetInt", kOfxStatErrUnknown, "OfxImageEffectPropNoSuchThing"},
      {"propSetString", kOfxStatErrValue, kOfxImageEffectPropSupportsTiles},
      {"propSetDouble", kOfxStatErrBadIndex, kOfxParamPropDefault},
      {"paramGetHandle", kOfxStatErrUnknown, "gian", true},
      {"paramDefine", kOfxStatErrExists, "gain"},
      {"propSetString", kOfxStatErrValue, kOfxPropName},
      {"fetchSuite", kOfxStatErrUnsupported, kOfxParameterSuite},
  };
  auto recorded = host->misuse();
  // A size mismatch has to stop the test here, or the loop could index past the end of the
  // recorded list.
  ASSERT_EQ(recorded.size(), expected.size()) << misuse_text();
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(recorded[i].function, expected[i].function) << i;
    EXPECT_EQ(recorded[i].status, expected[i].status) << to_string(recorded[i]);
    EXPECT_EQ(recorded[i].name, expected[i].name) << to_string(recorded[i]);
    EXPECT_EQ(recorded[i].probe, expected[i].probe) << to_string(recorded[i]);
  }
  // The refused write left the host's name alone.
  EXPECT_EQ(host->props().get_string(kOfxPropName), host->options().name);
}

TEST_F(HostTest, RefusesStaleAndForeignHandles) {
  expect_clean = false;
  auto* props = static_cast<const OfxPropertySuiteV1*>(host->fetch_suite(kOfxPropertySuite, 1));
  auto* params = static_cast<const OfxParameterSuiteV1*>(host->fetch_suite(kOfxParameterSuite, 1));
  // Both suites are called through these pointers below, so a failed fetch ends the test before a
  // null one is used.
  ASSERT_TRUE(props && params);

  // Declared outside the block so that the handle outlives the set it came from, which is
  // destroyed at the closing brace.
  OfxPropertySetHandle stale;
  {
    PropertySet gone(*host, "gone");
    gone.define_int("x", {1});
    stale = gone.handle();
  }
  int value = 0;
  // The handle of a destroyed set is the point here: the host must refuse it, not read through it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
  EXPECT_EQ(props->propGetInt(stale, "x", 0, &value), kOfxStatErrBadHandle);
#pragma GCC diagnostic pop
  EXPECT_EQ(props->propGetInt(nullptr, "x", 0, &value), kOfxStatErrBadHandle);
  // A property set handle where a parameter handle belongs.
  EXPECT_EQ(params->paramGetValue(reinterpret_cast<OfxParamHandle>(host->props().handle()), &value),
            kOfxStatErrBadHandle);
  auto recorded = host->misuse();
  // One record for each refused call: the stale handle, the null handle and the handle of the
  // wrong kind.
  ASSERT_EQ(recorded.size(), 3u) << misuse_text();
  for (const auto& m : recorded) EXPECT_EQ(m.status, kOfxStatErrBadHandle);
}

}  // namespace
}  // namespace velumbra::host::testing
