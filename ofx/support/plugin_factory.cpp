// The module's exported entry points. They live in the same object file as PluginFactory's
// destructor, so every plug-in that defines a factory links them in, also from the static
// library.

#include "ofx/support/plugin_factory.h"

#include <deque>
#include <mutex>

#include "ofx/support/suites.h"

namespace OFX {

PluginFactory::~PluginFactory() = default;

namespace {

void set_host(OfxHost* host) { Private::set_host(host); }

// The plug-ins of the module, built on first use. A deque keeps the OfxPlugin records at fixed
// addresses, since the host keeps the pointers OfxGetPlugin returns.
struct Registry {
  std::deque<OfxPlugin> plugins;
};

const Registry& registry() {
  static std::once_flag once;
  static Registry r;
  std::call_once(once, [] {
    try {
      PluginFactoryArray factories;
      Plugin::getPluginIDs(factories);
      for (PluginFactory* f : factories) {
        if (!f) continue;
        r.plugins.push_back(OfxPlugin{kOfxImageEffectPluginApi, 1, f->getID().c_str(), f->getMajorVersion(),
                                      f->getMinorVersion(), set_host, f->getMainEntry()});
      }
    } catch (...) {
      // A module whose registration fails offers no plug-in; the host must not get an exception.
      r.plugins.clear();
    }
  });
  return r;
}

}  // namespace
}  // namespace OFX

extern "C" __attribute__((visibility("default"))) int OfxGetNumberOfPlugins(void) {
  try {
    return static_cast<int>(OFX::registry().plugins.size());
  } catch (...) {
    return 0;
  }
}

extern "C" __attribute__((visibility("default"))) OfxPlugin* OfxGetPlugin(int nth) {
  try {
    const auto& plugins = OFX::registry().plugins;
    if (nth < 0 || static_cast<size_t>(nth) >= plugins.size()) return nullptr;
    return const_cast<OfxPlugin*>(&plugins[static_cast<size_t>(nth)]);
  } catch (...) {
    return nullptr;
  }
}
