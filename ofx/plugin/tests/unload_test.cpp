// A host that purges the plug-in's caches or unloads it gets its memory back: after a UHD frame,
// purge-caches returns the kept device buffers, and once the host goes the library is unmapped
// and loading it again costs no more than the first time.

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "ofx/plugin/tests/plugin_host.h"

namespace velumbra::ofx::testing {
namespace {

constexpr size_t MiB = size_t{1} << 20;

size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

std::filesystem::path binary() {
  auto path = host::Host::bundle_binary(VELUMBRA_PLUGIN_BUNDLE);
  EXPECT_TRUE(path) << path.error().message();
  return path ? *path : std::filesystem::path();
}

bool mapped(const std::filesystem::path& library) {
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

struct Cycle {
  size_t after_render = 0;
  size_t after_purge = 0;
};

// Loads the bundle in a host of its own, renders two grainy frames (UHD unless told), purges, and
// lets the host go (destroy, unload, close).
Cycle load_render_unload(int width = 3840, int height = 2160) {
  Cycle cycle;
  auto created = host::Host::create();
  EXPECT_TRUE(created) << created.error().message();
  if (!created) return cycle;
  std::unique_ptr<host::Host> host = std::move(*created);
  auto plugin = host->load_plugin(VELUMBRA_PLUGIN_BUNDLE, effect_id);
  EXPECT_TRUE(plugin) << plugin.error().message();
  if (!plugin) return cycle;
  {
    auto instance = (*plugin)->create_instance(kOfxImageEffectContextFilter);
    EXPECT_TRUE(instance) << instance.error().message();
    if (!instance) return cycle;
    EXPECT_FALSE((*instance)->set_param_text("grainAmount", "100"));
    {
      const Frame source = flat(width, height, 0.5f);
      for (double time : {0.0, 1.0}) {
        auto output = (*instance)->render(source, {time, RenderMode::cpu});
        EXPECT_TRUE(output) << output.error().message();
      }
    }
    cycle.after_render = resident_bytes();
    EXPECT_EQ((*plugin)->call(kOfxActionPurgeCaches, (*instance)->effect().handle(), nullptr, nullptr), kOfxStatOK);
    cycle.after_purge = resident_bytes();
  }
  for (const auto& misuse : host->misuse()) ADD_FAILURE() << to_string(misuse);
  return cycle;
}

TEST(Unload, PurgeAndUnloadGiveTheMemoryBackAndTheLibraryIsUnmapped) {
  const auto storage = std::filesystem::temp_directory_path() / ("velumbra_unload_test_" + std::to_string(getpid()));
  setenv("XDG_DATA_HOME", storage.c_str(), 1);
  const std::filesystem::path library = binary();

  const Cycle first = load_render_unload();
  const size_t after_first = resident_bytes();
  EXPECT_FALSE(mapped(library)) << "the library stays mapped after the host closed it";
  const Cycle second = load_render_unload();
  const size_t after_second = resident_bytes();
  EXPECT_FALSE(mapped(library));

  std::cout << "resident MiB: render " << first.after_render / MiB << ", purge " << first.after_purge / MiB
            << ", unload " << after_first / MiB << "; again: render " << second.after_render / MiB << ", purge "
            << second.after_purge / MiB << ", unload " << after_second / MiB << "\n";
  // Kept textures of UHD frames are 130 MB each: purge gives back at least two of them.
  EXPECT_GT(first.after_render, first.after_purge + 256 * MiB);
  // A second load costs what the first did: nothing of the first stayed behind.
  EXPECT_LT(after_second, after_first + 64 * MiB);
  std::filesystem::remove_all(storage);
}

TEST(FirstLoad, AFreshUserLogsNoErrorAndNoBuildMachinePath) {
  const auto root = std::filesystem::temp_directory_path() / ("velumbra_first_load_" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  const auto log = root / "log.txt";
  // No storage folder yet, as for a user who never ran the plug-in.
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("VELUMBRA_LOGFILE", log.c_str(), 1);
  load_render_unload(64, 32);
  unsetenv("VELUMBRA_LOGFILE");

  std::ifstream file(log);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
  EXPECT_EQ(text.find(VELUMBRA_SOURCE_DIR), std::string::npos) << text;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace velumbra::ofx::testing
