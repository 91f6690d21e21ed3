// New private files: made under a name nothing holds yet, never through what exists, in a folder
// that is the user's own and private.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/tests/file_text.h"
#include "core/tests/temp_dir.h"
#include "platform/private_file.h"

namespace velumbra::platform {
namespace {

namespace fs = std::filesystem;

unsigned mode_of(const fs::path& path) {
  struct stat info{};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Names "file-0", "file-1", ...
std::string numbered(int attempt) { return "file-" + std::to_string(attempt); }

TEST(PrivateFile, MakesTheFolderAndAWritableFileOnlyItsUserCanRead) {
  testing::TempDir dir;
  // Neither "a" nor "presets" exists yet, so both levels have to be created, and the mode checks
  // at the end cover the parent as well as the folder.
  const fs::path folder = dir.path() / "a" / "presets";
  auto file = create_private_file(folder, numbered);
  ASSERT_TRUE(file) << file.error().message();
  EXPECT_EQ(file->path, (folder / "file-0").string());
  ASSERT_EQ(::write(file->fd.get(), "text", 4), 4);
  // Closes the descriptor before the file is read back through its path.
  file->fd.reset();
  EXPECT_EQ(testing::file_text(file->path), "text");
  EXPECT_EQ(mode_of(file->path), 0600u);
  EXPECT_EQ(mode_of(folder), 0700u);
  EXPECT_EQ(mode_of(folder.parent_path()), 0700u);
}

// Attempts 0 to 3 each meet a different kind of entry: a file, a link to a file, a dangling link
// and a folder. The first free name is therefore that of attempt 4.
TEST(PrivateFile, SkipsEveryNameThatIsTakenAndLeavesWhatHoldsItAlone) {
  testing::TempDir dir;
  const fs::path folder = dir.path() / "presets";
  const fs::path target = dir.path() / "target";
  fs::create_directory(folder);
  std::ofstream(target) << "target";
  std::ofstream(folder / "file-0") << "existing";
  fs::create_symlink(target, folder / "file-1");
  fs::create_symlink(dir.path() / "nowhere", folder / "file-2");  // a dangling link would create its target
  fs::create_directory(folder / "file-3");

  auto file = create_private_file(folder, numbered);
  ASSERT_TRUE(file) << file.error().message();
  EXPECT_EQ(file->path, (folder / "file-4").string());
  EXPECT_EQ(testing::file_text(folder / "file-0"), "existing");
  // Opening file-1 for writing would have gone through the link and changed this file instead.
  EXPECT_EQ(testing::file_text(target), "target");
  EXPECT_TRUE(fs::is_symlink(folder / "file-1"));
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));

  // With a limit of 4, the names file-0 to file-3 are used up without a free one, and the call has
  // to fail rather than go on counting. The error must name the folder.
  auto none = create_private_file(folder, numbered, 4);
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().message().find(folder.string()), std::string::npos) << none.error().message();
}

TEST(PrivateFile, RefusesAFolderThatIsNotAPrivateFolderOfTheUser) {
  testing::TempDir dir;
  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directory(elsewhere);
  // Each row puts one kind of obstacle at the path where the folder should be. The lambdas capture
  // nothing, so they convert to plain function pointers, and the link target has to be passed in
  // as the second argument.
  const struct {
    const char* what;
    void (*make)(const fs::path& at, const fs::path& elsewhere);
    const char* reason;
  } cases[] = {
      {"a link to a folder", [](const fs::path& at, const fs::path& to) { fs::create_directory_symlink(to, at); },
       "is a symbolic link"},
      {"a file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "file"; }, "is not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir.path() / "presets";
    c.make(folder, elsewhere);
    auto file = create_private_file(folder, numbered);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error().value(), 505);
    EXPECT_EQ(file.error().message(), "folder " + folder.string() + ": " + c.reason);
    // In the link case, a file created through the link would turn up here.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    // Both rows use the same path, so it must be free again for the next one. Removing a link
    // deletes only the link, which leaves "elsewhere" in place.
    fs::remove(folder);
  }

  const fs::path open_folder = dir.path() / "open";
  fs::create_directory(open_folder);
  // Set explicitly because the mode from create_directory depends on the umask. A folder of the
  // user's own that is too open is accepted and tightened to 0700, unlike the cases above, which
  // are refused.
  fs::permissions(open_folder, fs::perms(0755));
  ASSERT_TRUE(create_private_file(open_folder, numbered));
  EXPECT_EQ(mode_of(open_folder), 0700u);

  // Joined to the folder, this name would resolve to "escape" one level up, outside the private
  // folder. The name has to be refused before anything is created.
  auto slash = create_private_file(open_folder, [](int) { return std::string("../escape"); });
  ASSERT_FALSE(slash);
  EXPECT_FALSE(fs::exists(dir.path() / "escape"));

  if (::geteuid() == 0) {  // only the superuser can hand a folder to another user
    const fs::path theirs = dir.path() / "theirs";
    fs::create_directory(theirs);
    // Any owner other than the effective user will do here. Root could still write into the
    // folder, so the refusal has to come from comparing owners and not from a failed open.
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    auto file = create_private_file(theirs, numbered);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error().message(), "folder " + theirs.string() + ": belongs to another user");
    EXPECT_TRUE(fs::is_empty(theirs));
  }
}

}  // namespace
}  // namespace velumbra::platform
