/*
 * Tests the helpers for paths, trimming, URL escaping, random numbers and file operations, the
 * latter on real files inside a temporary folder made by each test. Pure functions run through
 * tables of input and expected output. The file operations report in three ways: mkdir_p returns 0
 * or -1, copy_file returns a bool, and the calls returning an Error convert to true on failure, so
 * success there is checked with the FALSE macros. Checks then look at the disk itself, not just at
 * the returned value.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "core/file.h"
#include "core/tests/temp_dir.h"

namespace velumbra {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Replaces what the file held. The stream is a temporary, so the text is flushed and the file
// closed before the next statement looks at it.
void write_text(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Gives an empty string for a file that cannot be opened, so tests expecting an empty file check
// its existence or size instead.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PathHelpers, LastComponentAndDeletingExtension) {
  const struct {
    std::string path;
    std::string last;
    std::string without_extension;
  } cases[] = {
      {"/a/b/c.txt", "c.txt", "/a/b/c"},
      {"dir/", "", "dir/"},
      {"name", "name", "name"},
      {"", "", ""},
      {"/a/b.c/d", "d", "/a/b"},
      {"archive.tar.gz", "archive.tar.gz", "archive.tar"},
      {".profile", ".profile", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file::last_component(c.path), c.last) << c.path;
    EXPECT_EQ(file::deleting_extension(c.path), c.without_extension) << c.path;
  }
}

// A vertical tab is trimmed but a form feed is not, so "\v\fa\f" loses its first character and
// nothing more.
TEST(Trim, DropsBlanksTabsAndLineBreaksOnly) {
  const struct {
    std::string_view in;
    std::string_view out;
  } cases[] = {
      {" \tx y \r\n", "x y"}, {"    ", ""}, {"", ""}, {"\v\fa\f", "\fa\f"}, {"a", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(trim(c.in), c.out) << '"' << c.in << '"';
}

// Encoding writes a space as "%20" and escapes the slash, while decoding also takes "+" for a
// space and hex digits in either case.
TEST(Url, EncodeAndDecode) {
  EXPECT_EQ(url::encode("a b/\xC3\xBC"), "a%20b%2F%C3%BC");
  EXPECT_EQ(url::encode("Az09-._~"), "Az09-._~");
  const struct {
    std::string in;
    std::string out;
  } decodes[] = {
      {"a+b%2f", "a b/"},
      {"%C3%BC", "\xC3\xBC"},
      {"%41%4a%4A", "AJJ"},
      {"50%", "50"},    // a "%" without two characters after it is dropped
      {"x%4", "x4"},    // ... and what follows it is kept
      {"plain", "plain"},
  };
  for (const auto& c : decodes) EXPECT_EQ(url::decode(c.in), c.out) << c.in;
  EXPECT_EQ(url::decode(url::encode("key=a&b c/d?")), "key=a&b c/d?");
}

// Both bounds belong to the range, so equal bounds leave a single possible result.
TEST(Random, StaysWithinBounds) {
  for (int i = 0; i < 1000; ++i) {
    const int value = random(-3, 4);
    ASSERT_GE(value, -3);
    ASSERT_LE(value, 4);
  }
  EXPECT_EQ(random(7, 7), 7);
}

TEST(Access, ReportsMissingPathWithItsName) {
  TempDir dir;
  write_text(dir.file("present"), "x");
  EXPECT_FALSE(platform::access(dir.file("present"), R_OK));
  const Error missing = platform::access(dir.file("absent"), R_OK);
  EXPECT_EQ(missing.value(), 505);
  EXPECT_EQ(missing.message(), "Velumbra error: File " + dir.file("absent") +
                                   " could not be found or has no certain permissions");
}

TEST(MkdirP, CreatesEveryMissingLevelWithTheMode) {
  TempDir dir;
  const std::string path = dir.file("a/b/c/");
  ASSERT_EQ(file::mkdir_p(path.c_str(), 0700), 0);
  EXPECT_TRUE(fs::is_directory(dir.file("a/b/c")));
  struct stat info{};
  // Looks at a middle level, since the mode must apply to each folder made on the way and not just
  // to the last one.
  ASSERT_EQ(::stat(dir.file("a/b").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // An existing directory is success.
  EXPECT_EQ(file::mkdir_p(path.c_str(), 0700), 0);
  EXPECT_FALSE(platform::create_directories(dir.file("a/b/c")));
}

TEST(MkdirP, FailsOnFilesInTheWayAndOnBadLengths) {
  TempDir dir;
  write_text(dir.file("file"), "x");
  EXPECT_EQ(file::mkdir_p(dir.file("file/sub").c_str(), 0700), -1);
  EXPECT_EQ(file::mkdir_p(dir.file("file").c_str(), 0700), -1);
  EXPECT_EQ(file::mkdir_p("", 0700), -1);
  // One character more than the 255 that common file systems allow for a single name, while the
  // whole path stays far below PATH_MAX.
  const std::string too_long = dir.file(std::string(256, 'x'));
  EXPECT_EQ(file::mkdir_p(too_long.c_str(), 0700), -1);

  const Error error = platform::create_directories(dir.file("file/sub"));
  EXPECT_EQ(error.value(), 505);
  EXPECT_EQ(error.message(), "Velumbra error: Directory " + dir.file("file/sub") +
                                 " could not be found or user has no certain permissions");
}

// A home folder deep in a file system still gets its storage folder: any path the system can
// name is made, one that is longer than the system's limit is refused.
TEST(MkdirP, CreatesPathsUpToTheSystemLimit) {
  TempDir dir;
  std::string path = dir.path().string();
  // Each level adds 201 characters with its slash, and every name stays within the usual limit of
  // 255, so only the total length is put to the test.
  const std::string level = "/" + std::string(200, 'd');
  while (path.size() + level.size() < PATH_MAX) path += level;
  ASSERT_GT(path.size(), PATH_MAX - level.size());
  ASSERT_EQ(file::mkdir_p(path.c_str(), 0700), 0) << path.size() << " characters";
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(file::mkdir_p((path + "/").c_str(), 0700), 0);

  // The slash and the filler bring the length to PATH_MAX + 1. The last name stays under 201
  // characters, so the refusal comes from the length of the path and not of the name.
  const std::string beyond = path + "/" + std::string(PATH_MAX - path.size(), 'e');
  ASSERT_GE(beyond.size(), size_t(PATH_MAX));
  EXPECT_EQ(file::mkdir_p(beyond.c_str(), 0700), -1);
}

// A thread may find a level missing and then lose the race to create it; that must count as
// success. Every round uses a new folder so that the race starts with all four levels absent.
TEST(MkdirP, ConcurrentCreatorsAllSucceed) {
  for (int round = 0; round < 20; ++round) {
    TempDir dir;
    const std::string path = dir.file("x/y/z/w");
    // The start value -2 is neither of mkdir_p's results, so a slot that was not written would
    // show. Each thread writes its own element, which needs no lock.
    std::vector<int> results(8, -2);
    std::vector<std::thread> threads;
    for (int& result : results)
      threads.emplace_back([&path, &result] { result = file::mkdir_p(path.c_str(), 0700); });
    for (auto& thread : threads) thread.join();
    for (int result : results) ASSERT_EQ(result, 0) << "round " << round;
    ASSERT_TRUE(fs::is_directory(path));
  }
}

TEST(CopyFile, CopiesBytesAndLeavesDestinationAloneWithoutSource) {
  TempDir dir;
  // The explicit length keeps the bytes after the embedded NUL, which a plain C string would cut
  // off.
  const std::string data("bin\0ary\r\n", 9);
  write_text(dir.file("from"), data);
  write_text(dir.file("to"), "an older and longer destination");
  EXPECT_TRUE(file::copy_file(dir.file("from").c_str(), dir.file("to").c_str()));
  EXPECT_EQ(read_text(dir.file("to")), data);

  EXPECT_FALSE(file::copy_file(dir.file("missing").c_str(), dir.file("to").c_str()));
  EXPECT_EQ(read_text(dir.file("to")), data);

  // An empty source is a case of its own: inserting an empty stream buffer into an output stream
  // sets its fail bit, which must not be reported as a failed copy. The destination has to end up
  // empty, not keep its former bytes.
  write_text(dir.file("empty"), "");
  EXPECT_TRUE(file::copy_file(dir.file("empty").c_str(), dir.file("to").c_str()));
  EXPECT_TRUE(fs::exists(dir.file("to")));
  EXPECT_EQ(fs::file_size(dir.file("to")), 0u);

  EXPECT_FALSE(file::copy_file(dir.file("from").c_str(), dir.file("no/such/dir").c_str()));

  // Copying a file onto itself keeps it.
  EXPECT_TRUE(file::copy_file(dir.file("from").c_str(), (dir.path() / "." / "from").c_str()));
  EXPECT_EQ(read_text(dir.file("from")), data);
}

TEST(WriteAtomically, ReplacesTheWholeFilePrivatelyAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.file("preferences.json");
  write_text(path, "an older and longer file that a reader may hold open");
  const std::string data("bin\0ary", 7);
  ASSERT_FALSE(file::write_atomically(path, data));
  EXPECT_EQ(read_text(path), data);
  // The mode must be exactly 0600, whatever permissions the replaced file had.
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  const std::vector<uint8_t> bytes = {1, 2, 3};
  ASSERT_FALSE(file::write_atomically(path, bytes));
  EXPECT_EQ(read_text(path), "\x01\x02\x03");
  ASSERT_FALSE(file::write_atomically(path, std::string_view()));
  EXPECT_EQ(fs::file_size(path), 0u);
  // After three writes the folder must hold one entry, the target itself; a leftover temporary
  // would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  const std::string elsewhere = dir.file("no/such/folder/file");
  const Error error = file::write_atomically(elsewhere, data);
  EXPECT_EQ(error.value(), 502);
  EXPECT_NE(error.message().find(elsewhere), std::string::npos) << error.message();
}

// A temporary is the file's full name, a dot and exactly six letters or digits. "Ab3d" is too
// short, "Ab3dE9x" too long and "Ab-dE9" has a character outside the set, so these stay.
TEST(RemoveStaleTemporaries, RemovesOnlyThisUsersTemporariesOfThatFile) {
  TempDir dir;
  const std::string path = dir.file("prefs.json");
  write_text(path, "the file itself");
  struct Case {
    const char* name;
    bool removed;
  };
  const Case files[] = {
      {"prefs.json.Ab3dE9", true},   {"prefs.json.000000", true},  {"prefs.json.Ab3d", false},
      {"prefs.json.Ab3dE9x", false}, {"prefs.json.Ab-dE9", false}, {"prefs.jsonXAb3dE9", false},
      {"other.json.Ab3dE9", false},  {"xprefs.json.Ab3dE9", false},
  };
  for (const Case& c : files) write_text(dir.file(c.name), c.name);
  // Named like temporaries, but not files this user made.
  fs::create_directory(dir.file("prefs.json.Folder"));
  // "Link12", like "Folder" and "Other1", has the six-character form, so it is the kind of entry
  // or its owner, not its name, that must spare it.
  write_text(dir.file("target"), "kept");
  fs::create_symlink(dir.file("target"), dir.file("prefs.json.Link12"));
  // Only root can give a file away; the tests run as root.
  write_text(dir.file("prefs.json.Other1"), "another user's");
  // Without the right to change owners the file would still be this user's and would be removed as
  // a third match, so it is taken away before the count.
  const bool given_away = ::chown(dir.file("prefs.json.Other1").c_str(), 12345, 12345) == 0;
  if (!given_away) fs::remove(dir.file("prefs.json.Other1"));

  EXPECT_EQ(file::remove_stale_temporaries(path), 2);
  for (const Case& c : files) EXPECT_EQ(fs::exists(dir.file(c.name)), !c.removed) << c.name;
  // symlink_status looks at the link itself, so the check shows that the link survived, not merely
  // its target.
  for (const char* kept : {"prefs.json", "prefs.json.Folder", "prefs.json.Link12", "target"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir.file(kept)))) << kept;
  EXPECT_EQ(fs::exists(dir.file("prefs.json.Other1")), given_away);
  EXPECT_EQ(read_text(dir.file("target")), "kept");
  // A folder that does not exist counts as nothing to remove.
  EXPECT_EQ(file::remove_stale_temporaries(dir.file("no/such/folder/prefs.json")), 0);
}

}  // namespace
}  // namespace velumbra
