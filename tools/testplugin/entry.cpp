// The two entry points a host looks up in the binary.

#include "tools/testplugin/plugins.h"

OfxExport int OfxGetNumberOfPlugins(void) { return 2; }

OfxExport OfxPlugin* OfxGetPlugin(int nth) {
  switch (nth) {
    case 0: return &velumbra::testplugin::gain_plugin;
    case 1: return &velumbra::testplugin::misuse_plugin;
    default: return nullptr;
  }
}
