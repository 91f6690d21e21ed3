#pragma once
// The test plug-ins of the bundle VelumbraTestPlugin.ofx.bundle.

#include "tools/testplugin/suites.h"

namespace velumbra::testplugin {

// "org.velumbra.test.gain": an effect that follows the rules.
extern OfxPlugin gain_plugin;
const Suites& gain_suites();
OfxStatus gain_overlay_main(const char* action, const void* handle, OfxPropertySetHandle in, OfxPropertySetHandle out);

// "org.velumbra.test.misuse": an effect that breaks a rule of each kind the host must catch.
extern OfxPlugin misuse_plugin;

}  // namespace velumbra::testplugin
