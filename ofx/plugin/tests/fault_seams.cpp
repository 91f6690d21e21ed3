// Built into the fault-injection test bundle only: installs the render seams, driven from the
// environment of the test process at each use.
//   VELUMBRA_TEST_TEXTURE_FAILURE=1   every upload fails as if texture memory were exhausted
//   VELUMBRA_TEST_CLOCK=<seconds>     the clock of the memory warning rule

#include <cstdlib>
#include <ctime>

#include "ofx/plugin/memory_warning.h"
#include "ofx/plugin/render_seams.h"

namespace {

const bool installed = [] {
  velumbra::ofx::seams::fail_texture_allocation() = [] {
    const char* value = std::getenv("VELUMBRA_TEST_TEXTURE_FAILURE");
    return value && value[0] == '1';
  };
  velumbra::ofx::MemoryWarning::set_process_clock([] {
    const char* value = std::getenv("VELUMBRA_TEST_CLOCK");
    return value ? static_cast<std::time_t>(std::atoll(value)) : std::time(nullptr);
  });
  return true;
}();

}  // namespace
