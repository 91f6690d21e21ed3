// Finding bundles, their binaries and their plug-ins.

#include <cstdlib>
#include <filesystem>

#include "tools/host/tests/fixture.h"

namespace velumbra::host::testing {
namespace {

namespace fs = std::filesystem;

// Checks how a host gets from folders on disk to loaded plug-ins: searching for bundles, listing
// what a binary holds, failing with a telling message, and refusing a second host. The search is
// static and needs no host, while listing and loading go through the one that the fixture creates
// before each test.
TEST_F(HostTest, FindsBundlesInFoldersAndOfxPluginPath) {
  const fs::path bundle = VELUMBRA_TEST_BUNDLE;
  const fs::path folder = bundle.parent_path();

  auto direct = Host::find_bundles({folder});
  EXPECT_NE(std::find(direct.begin(), direct.end(), bundle), direct.end());

  // A folder without bundles comes first in the path list, so the search has to carry on to the
  // entry after the colon.
  const fs::path empty = fs::temp_directory_path() / "velumbra_no_bundles";
  fs::create_directories(empty);
  setenv("OFX_PLUGIN_PATH", (empty.string() + ":" + folder.string()).c_str(), 1);
  auto from_env = Host::find_bundles({});
  // The variable belongs to the whole process, so it is cleared at once, before a later search can
  // pick it up.
  unsetenv("OFX_PLUGIN_PATH");
  EXPECT_NE(std::find(from_env.begin(), from_env.end(), bundle), from_env.end());
  // The same folder given twice yields each bundle once.
  setenv("OFX_PLUGIN_PATH", folder.c_str(), 1);
  auto twice = Host::find_bundles({folder});
  unsetenv("OFX_PLUGIN_PATH");
  EXPECT_EQ(std::count(twice.begin(), twice.end(), bundle), 1);
}

TEST_F(HostTest, ListsThePluginsOfABinary) {
  auto plugins = host->list_plugins(VELUMBRA_TEST_BUNDLE);
  ASSERT_TRUE(plugins) << plugins.error().message();
  ASSERT_EQ(plugins->size(), 2u);
  EXPECT_EQ((*plugins)[0].id, gain_id);
  EXPECT_EQ((*plugins)[0].api, kOfxImageEffectPluginApi);
  EXPECT_EQ((*plugins)[0].major, 1u);
  EXPECT_EQ((*plugins)[0].minor, 2u);
  EXPECT_EQ((*plugins)[1].id, misuse_id);
}

TEST_F(HostTest, RejectsWhatIsNotALoadableBundle) {
  const fs::path root = fs::temp_directory_path() / "velumbra_bad_bundles";
  // Leftovers of an earlier run would change the cases: a binary in Empty.ofx.bundle would turn
  // its missing-binary error into another one.
  fs::remove_all(root);
  fs::create_directories(root / "Empty.ofx.bundle" / "Contents" / "Linux-x86-64");
  fs::create_directories(root / "Junk.ofx.bundle" / "Contents" / "Linux-x86-64");
  { std::FILE* f = std::fopen((root / "Junk.ofx.bundle/Contents/Linux-x86-64/Junk.ofx").c_str(), "w"); std::fputs("junk", f); std::fclose(f); }

  struct Case {
    fs::path bundle;
    std::string id;
    std::string message;
  } cases[] = {
      {root / "Missing.ofx.bundle", "", "no OpenFX bundle at"},
      {root / "Empty.ofx.bundle", "", "has no Contents/Linux-x86-64/*.ofx binary"},
      {root / "Junk.ofx.bundle", "", "cannot load"},
      {VELUMBRA_TEST_BUNDLE, "org.velumbra.test.nothing", "no plug-in org.velumbra.test.nothing"},
  };
  for (const auto& c : cases) {
    auto loaded = host->load_plugin(c.bundle, c.id);
    ASSERT_FALSE(loaded) << c.bundle;
    EXPECT_NE(loaded.error().message().find(c.message), std::string::npos) << loaded.error().message();
  }
}

// SetUp already holds a live host, so this create() has to fail.
TEST_F(HostTest, OnlyOneHostAtATime) {
  auto second = Host::create();
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().message().find("already exists"), std::string::npos);
}

}  // namespace
}  // namespace velumbra::host::testing
