// A plug-in whose registration throws offers no plug-in, and the host sees no exception.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ofx/support/plugin_factory.h"

void OFX::Plugin::getPluginIDs(PluginFactoryArray&) { throw std::runtime_error("no user folder"); }

namespace {

TEST(FailedRegistration, OffersNoPlugIn) {
  EXPECT_EQ(OfxGetNumberOfPlugins(), 0);
  EXPECT_EQ(OfxGetPlugin(0), nullptr);
}

}  // namespace
