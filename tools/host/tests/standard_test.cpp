// The plain OpenFX 1.4 host: it has none of the properties and suites that came later, answers a
// plug-in that asks for one as such a host does, and still refuses names no standard has.

#include <gtest/gtest.h>

#include <memory>

#include "ofxGPURender.h"
#include "ofxImageEffect.h"
#include "ofxParam.h"
#include "tools/host/host.h"
#include "tools/host/suites.h"

namespace velumbra::host::testing {
namespace {

std::unique_ptr<Host> make_host(Standard standard) {
  HostOptions options;
  options.standard = standard;
  auto created = Host::create(options);
  EXPECT_TRUE(created) << created.error().message();
  return created ? std::move(*created) : nullptr;
}

TEST(Standard, PlainHostLacksWhatCameAfterOnePointFourAndSaysSoWithoutMisuse) {
  struct Case {
    const char* property;
    OfxStatus plain;     // what the plain 1.4 host answers
    OfxStatus extended;  // what the extended host answers
    bool misuse;         // whether the plain host records the request as a misuse
  };
  const Case cases[] = {
      {kOfxPropAPIVersion, kOfxStatOK, kOfxStatOK, false},
      {kOfxImageEffectPropSupportsOverlays, kOfxStatOK, kOfxStatOK, false},
      {kOfxParamHostPropSupportsStrChoice, kOfxStatErrUnknown, kOfxStatOK, false},
      {"OfxNoSuchProperty", kOfxStatErrUnknown, kOfxStatErrUnknown, true},
  };
  for (Standard standard : {Standard::plain_1_4, Standard::extended}) {
    auto host = make_host(standard);
    ASSERT_TRUE(host);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.property);
      host->clear_records();
      int value = 0;
      const OfxStatus status = property_suite()->propGetInt(host->props().handle(), c.property, 0, &value);
      EXPECT_EQ(status, standard == Standard::plain_1_4 ? c.plain : c.extended);
      if (standard == Standard::plain_1_4) {
        EXPECT_EQ(!host->misuse().empty(), c.misuse);
      }
    }
    // The string-valued OpenCL render flag of the extension.
    EXPECT_EQ(host->props().has(kOfxImageEffectPropOpenCLRenderSupported), standard == Standard::extended);
    host->clear_records();
    EXPECT_EQ(host->fetch_suite(kOfxOpenCLProgramSuite, 1) != nullptr, standard == Standard::extended);
    EXPECT_NE(host->fetch_suite(kOfxPropertySuite, 1), nullptr);
    EXPECT_TRUE(host->misuse().empty());
  }
}

}  // namespace
}  // namespace velumbra::host::testing
