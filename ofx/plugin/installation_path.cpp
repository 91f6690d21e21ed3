/*
 * Finds the bundle by asking the dynamic loader which library file contains this function's own
 * address.
 */
#include "ofx/plugin/installation_path.h"

#include <dlfcn.h>

#include "gpu/device.h"

namespace velumbra {

std::string get_installation_path() {
  Dl_info info{};
  const bool found = dladdr(reinterpret_cast<const void*>(&get_installation_path), &info) && info.dli_fname;
  return device::bundle_path(found ? info.dli_fname : "");
}

}  // namespace velumbra
