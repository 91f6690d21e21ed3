/*
 * Checks the preference store on real files, from the paths and modes it chooses to the exact
 * bytes it writes. Each test points the data folder into its own temporary folder, builds holders
 * there, and compares what they return with what the helpers read straight from disk. The helpers
 * take no lock, so they are used only while no other process or thread is writing. Later tests run
 * competing processes, kill writers midway, and cover migration and the permission mask of the
 * facade.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/temp_dir.h"
#include "platform/posix_user_holder.h"
#include "platform/user_holder.h"

namespace velumbra::platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Bytes = std::vector<uint8_t>;

const std::string app_id = "org.example.grain.v4";

// A file that is missing or cannot be opened gives no bytes, so a comparison with real content
// fails instead of throwing.
Bytes read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces the content outright, bypassing the holder. The stream is a temporary that closes at
// the end of the statement, so the bytes can be read as soon as this returns.
void write_bytes(const std::string& path, const Bytes& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Gives 0 for a missing file, which equals none of the modes expected here.
unsigned mode_of(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Every test gets its own data folder (below folders that do not exist yet) and home.
class Preferences : public ::testing::Test {
 protected:
  // Must run before a holder is built, because the constructor fixes the paths. HOME is redirected
  // too, so the fallback under ~/.local/share stays inside the temporary folder.
  void SetUp() override {
    data_home_ = dir_.file("data/share");
    setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    setenv("HOME", dir_.file("home").c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

  std::string storage_dir() const { return data_home_ + "/" + app_id; }
  std::string preference_path() const { return storage_dir() + "/preferences.json"; }
  // The empty previous id switches migration off, so only the test that passes one sees files
  // carried over.
  impl::UserHolder holder(bool read_only = false) const { return impl::UserHolder(app_id, "", read_only); }

  testing::TempDir dir_;
  std::string data_home_;
};

TEST_F(Preferences, IdentityAndPaths) {
  const impl::UserHolder user = holder();
  EXPECT_EQ(user.get_app_id(), app_id);
  EXPECT_EQ(user.get_storage_dir(), storage_dir());
  EXPECT_EQ(user.get_preference_path(), preference_path());
  const passwd* entry = ::getpwuid(::getuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(user.get_id(), entry->pw_name);
  // The full name depends on the machine, so only its presence is checked.
  EXPECT_FALSE(user.get_name().empty());
  EXPECT_FALSE(fs::exists(dir_.file("data"))) << "construction creates nothing";
}

// Unset, empty and relative values fall back to the home folder, and a trailing slash is not
// doubled. Only the path is compared, and building a holder creates nothing, so /srv/data is not
// touched.
TEST_F(Preferences, StorageFolderFollowsXdgRules) {
  const std::string home = dir_.file("home");
  const struct {
    const char* xdg;  // null: unset
    std::string storage_dir;
  } cases[] = {
      {nullptr, home + "/.local/share/" + app_id},
      {"", home + "/.local/share/" + app_id},
      {"relative/share", home + "/.local/share/" + app_id},  // only absolute paths count
      {"/srv/data/", "/srv/data/" + app_id},
  };
  for (const auto& c : cases) {
    if (c.xdg) setenv("XDG_DATA_HOME", c.xdg, 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(holder().get_storage_dir(), c.storage_dir) << (c.xdg ? c.xdg : "(unset)");
  }
}

// These ids would name the data folder itself, its parent or a nested path. The constructor has no
// Error to return, so it throws.
TEST_F(Preferences, ApplicationIdMustBeOneFolderName) {
  for (const char* bad : {"", ".", "..", "a/b", "../x"})
    EXPECT_THROW(impl::UserHolder(bad, "", false), std::invalid_argument) << bad;
}

// Even a read makes the folder, since the folder check comes before the file is opened. The
// missing file then counts as zero bytes, which decode to null.
TEST_F(Preferences, FirstAccessCreatesPrivateFolderWithParents) {
  impl::UserHolder user = holder();
  const auto value = user.get_defaults("anything");
  ASSERT_TRUE(value) << value.error().message();
  EXPECT_TRUE(value->is_null());
  EXPECT_EQ(mode_of(storage_dir()), 0700u);
  EXPECT_EQ(mode_of(data_home_), 0700u);
  EXPECT_FALSE(fs::exists(preference_path())) << "reading creates no file";
}

// All three operations pass through the same folder check, which refuses a missing folder when the
// holder is read-only. That is why each of them fails with 505, even the plain read.
TEST_F(Preferences, ReadOnlyHolderCreatesNothing) {
  impl::UserHolder user = holder(true);
  const std::string message = "Velumbra error: dir " + storage_dir() + " could not be created";
  const auto value = user.get_defaults("k");
  ASSERT_FALSE(value);
  EXPECT_EQ(value.error().value(), 505);
  EXPECT_EQ(value.error().message(), message);
  EXPECT_EQ(user.reload().message(), message);
  EXPECT_EQ(user.set_defaults(true, "k").value(), 505);
  EXPECT_FALSE(fs::exists(dir_.file("data")));
}

TEST_F(Preferences, WritesOneSortedMessagePackMap) {
  impl::UserHolder user = holder();
  ASSERT_FALSE(user.set_defaults(true, "b"));
  EXPECT_EQ(read_bytes(preference_path()), (Bytes{0x81, 0xA1, 'b', 0xC3}));
  EXPECT_EQ(mode_of(preference_path()), 0600u);
  ASSERT_FALSE(user.set_defaults(3, "a"));
  // The key a comes first although b was stored earlier, because json keeps object keys sorted.
  // The first byte holds the entry count, so it grows from 0x81 to 0x82.
  EXPECT_EQ(read_bytes(preference_path()), (Bytes{0x82, 0xA1, 'a', 0x03, 0xA1, 'b', 0xC3}));
  EXPECT_EQ(user.get_defaults("a").value(), 3);
  EXPECT_EQ(user.get_defaults("b").value(), true);
  EXPECT_TRUE(user.get_defaults("c").value().is_null());
  EXPECT_FALSE(user.reload());
  // Nothing but the file itself is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(storage_dir()), fs::directory_iterator()), 1);
}

TEST_F(Preferences, RoundTripsEveryKindOfValueByteForByte) {
  // The numbers reach past the small encodings: -70000 does not fit 16 bits, and 1 << 63 exceeds
  // the largest signed 64-bit value, so it has to stay unsigned.
  const json value = {{"null", nullptr},     {"flag", false},       {"count", 42},
                      {"negative", -70000},  {"big", 1ULL << 63},   {"ratio", 0.1},
                      {"text", "a \"b\" ü"}, {"list", {1, "two", 3.5, json::array()}},
                      {"map", {{"z", 1}, {"a", {{"deep", json::object()}}}}}};
  impl::UserHolder user = holder();
  ASSERT_FALSE(user.set_defaults(value, "all"));
  // This second write decodes and encodes the whole file again, so the first value has to survive
  // a full round trip.
  ASSERT_FALSE(user.set_defaults("kept", "other"));
  EXPECT_EQ(user.get_defaults("all").value(), value);
  const Bytes expected = json::to_msgpack(json{{"all", value}, {"other", "kept"}});
  EXPECT_EQ(read_bytes(preference_path()), expected);

  // A file written by another program is read, and rewritten with its entries unchanged.
  const json foreign = {{"from", "elsewhere"}, {"values", {1, 2, 3}}};
  write_bytes(preference_path(), json::to_msgpack(foreign));
  ASSERT_FALSE(user.set_defaults(1, "mine"));
  json merged = foreign;
  // Sorted, the new key lands between "from" and "values", so the file is compared with a merged
  // document rather than with appended bytes.
  merged["mine"] = 1;
  EXPECT_EQ(read_bytes(preference_path()), json::to_msgpack(merged));
}

TEST_F(Preferences, DocumentsThatAreNotAMap) {
  // Storing under a string key throws for an array or a number, which becomes 504 before anything
  // is written. An empty file decodes to null, which turns into a map on the first store. In all
  // three cases reading gives null and reload succeeds, since the bytes themselves can be decoded.
  const struct {
    const char* name;
    Bytes file;
    int write_result;
  } cases[] = {
      {"array", json::to_msgpack(json{1, 2}), 504},
      {"number", json::to_msgpack(json(7)), 504},
      {"empty file", {}, 0},
  };
  for (const auto& c : cases) {
    write_bytes(preference_path(), c.file);
    impl::UserHolder user = holder();
    const auto value = user.get_defaults("k");
    ASSERT_TRUE(value) << c.name;
    EXPECT_TRUE(value->is_null()) << c.name;
    EXPECT_FALSE(user.reload()) << c.name;
    EXPECT_EQ(user.set_defaults(true, "k").value(), c.write_result) << c.name;
    if (c.write_result != 0) {
      EXPECT_EQ(read_bytes(preference_path()), c.file) << c.name << " must stay";
    }
  }
}

TEST_F(Preferences, UndecodableFileIsReportedThenReplacedOnWrite) {
  // The decoder accepts exactly one document, so a single extra byte makes the file undecodable.
  Bytes trailing = json::to_msgpack(json{{"k", 1}});
  trailing.push_back(0x00);
  // The nesting check stops at 128 levels and refuses this file before any of it is built.
  Bytes nested(1'000'000, 0x91);  // each byte opens an array of one element
  nested.push_back(0xC0);
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"bytes after the document", trailing},
      {"reserved byte", {0xC1}},
      {"truncated map", {0x82, 0xA1, 'a'}},
      {"arrays nested a million deep", nested},
  };
  // The order matters: reads and the read-only write come first and must leave the bytes alone,
  // because the final write replaces them.
  for (const auto& c : cases) {
    write_bytes(preference_path(), c.file);
    impl::UserHolder user = holder();
    const auto value = user.get_defaults("k");
    ASSERT_FALSE(value) << c.name;
    EXPECT_EQ(value.error().value(), 504) << c.name;
    EXPECT_FALSE(value.error().message().empty());
    EXPECT_EQ(user.reload().value(), 504) << c.name;
    // A read-only holder passes the decoding error on, where a writable one logs it and starts a
    // new map.
    EXPECT_EQ(holder(true).set_defaults("fresh", "k").value(), 504) << "read-only replaces nothing";
    EXPECT_EQ(read_bytes(preference_path()), c.file) << c.name;

    ASSERT_FALSE(user.set_defaults("fresh", "k")) << c.name;
    EXPECT_EQ(read_bytes(preference_path()), json::to_msgpack(json{{"k", "fresh"}})) << c.name;
    EXPECT_EQ(user.get_defaults("k").value(), "fresh") << c.name;
  }
}

TEST_F(Preferences, UnwritableFolderIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  impl::UserHolder user = holder();
  // Creates the folder and the file while that is still allowed, so the next write fails only at
  // replacing the file.
  ASSERT_FALSE(user.set_defaults(1, "k"));
  // The folder can still be read and the file locked, but the replacement needs a new file beside
  // it, and that needs write permission.
  fs::permissions(storage_dir(), fs::perms::owner_read | fs::perms::owner_exec);
  const Error error = user.set_defaults(2, "k");
  // Restored before the checks, so that the temporary folder can be removed even if one of them
  // fails.
  fs::permissions(storage_dir(), fs::perms::owner_all);
  EXPECT_EQ(error.value(), 502);
  EXPECT_EQ(error.message(), "Velumbra error: file " + preference_path() + " could not be opened or found");
  // The old value is still there because a write goes to a temporary first and never changes the
  // file in place.
  EXPECT_EQ(user.get_defaults("k").value(), 1);
}

TEST_F(Preferences, ProcessesAndThreadsWritingAtOnceLoseNothing) {
  constexpr int children = 4, threads = 2, writes = 25;
  auto write_keys = [this](const std::string& prefix) {
    impl::UserHolder user = holder();
    bool ok = true;
    // The store comes before "&& ok", so every write is still attempted after one has failed.
    for (int i = 0; i < writes; ++i) ok = !user.set_defaults(i, prefix + std::to_string(i)) && ok;
    return ok;
  };
  // The children are forked before any thread starts. A forked child has only the calling thread,
  // so a process mutex held by another thread at that moment would stay locked in the child for
  // good.
  std::vector<pid_t> pids;
  for (int c = 0; c < children; ++c) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // _exit skips destructors and the rest of the test, which in a child would delete the
    // temporary folder the parent is still using.
    if (pid == 0) _exit(write_keys("process" + std::to_string(c) + "-") ? 0 : 1);
    pids.push_back(pid);
  }
  std::vector<std::thread> writers;
  // Uses char rather than bool: vector<bool> packs its flags into shared words, and two threads
  // writing neighbours would race.
  std::vector<char> thread_ok(threads, 0);
  for (int t = 0; t < threads; ++t)
    writers.emplace_back([&, t] { thread_ok[t] = write_keys("thread" + std::to_string(t) + "-"); });
  for (auto& writer : writers) writer.join();
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  for (char ok : thread_ok) EXPECT_TRUE(ok);

  const json document = json::from_msgpack(read_bytes(preference_path()));
  ASSERT_TRUE(document.is_object());
  // Each write reads, changes and replaces the whole file, so an unlocked overlap would drop keys.
  // Complete means (4 + 2) * 25 = 150 entries.
  EXPECT_EQ(document.size(), static_cast<size_t>((children + threads) * writes));
  // A missing key reads as -1, which no i equals, so a lost entry fails here too.
  for (int c = 0; c < children; ++c)
    for (int i = 0; i < writes; ++i) EXPECT_EQ(document.value("process" + std::to_string(c) + "-" + std::to_string(i), -1), i);
}

// A writer killed between making its temporary and renaming it leaves the temporary behind; the
// next writer, holding the file's lock, removes every such leftover of that file, and only those.
TEST_F(Preferences, NextWriterRemovesTheTemporariesOfKilledWriters) {
  // The dot at the end of the prefix keeps the preference file itself out of the count.
  auto temporaries = [this] {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(storage_dir()))
      count += entry.path().filename().string().starts_with("preferences.json.") ? 1 : 0;
    return count;
  };
  // Creates the folder that the count walks through, and an entry that has to survive all the
  // kills.
  ASSERT_FALSE(holder().set_defaults(0, "start"));
  for (int kill = 0; kill < 10; ++kill) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      impl::UserHolder user = holder();
      // Loops until it is killed, so the child never returns into the test. The large value makes
      // each write longer, and the number makes each one different.
      for (int i = 0;; ++i) user.set_defaults(std::string(4096, 'x') + std::to_string(i), "big");
    }
    // The delays run from 20 to 83 ms (20 + 7 * 9), so the kills fall at different points of a
    // write.
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + 7 * kill));
    ::kill(pid, SIGKILL);
    int status = 0;
    // Once the child is reaped its descriptors are closed and its file lock is gone, so the next
    // writer does not block on it.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  }
  // Leftovers for certain, whatever moments the kills hit, and files that only look alike.
  for (const char* name : {"preferences.json.Kill01", "preferences.json.kILL02"})
    write_bytes(storage_dir() + "/" + name, Bytes(300, 1));
  for (const char* name : {"preferences.json.bak", "keys.json.Kill03"}) write_bytes(storage_dir() + "/" + name, {1});
  // Two leftovers and the .bak file are certain; the kills may have added more.
  ASSERT_GE(temporaries(), 3);

  impl::UserHolder user = holder();
  // The cleanup is part of writing, so it takes a store, not a read, to trigger it.
  ASSERT_FALSE(user.set_defaults(1, "after"));
  EXPECT_EQ(temporaries(), 1);  // the look-alike "preferences.json.bak"
  EXPECT_TRUE(fs::exists(storage_dir() + "/keys.json.Kill03"));
  EXPECT_EQ(user.get_defaults("start").value(), 0);
  EXPECT_EQ(user.get_defaults("after").value(), 1);
}

TEST_F(Preferences, CarriesOverThePreviousApplicationsFile) {
  const std::string old_file = data_home_ + "/org.example.old/preferences.json";
  write_bytes(old_file, json::to_msgpack(json{{"theme", "dark"}}));
  // Migration happens inside the constructor, so the value is there before the first call.
  impl::UserHolder user(app_id, "org.example.old", false);
  EXPECT_EQ(user.get_defaults("theme").value(), "dark");
  // The old file is decoded and encoded again, not copied. The bytes match because the same
  // encoder made the original.
  EXPECT_EQ(read_bytes(preference_path()), read_bytes(old_file));

  // An existing file of its own is never overwritten, and an undecodable old file is skipped.
  write_bytes(old_file, {0xC1});
  // The holder already has a readable file, so the constructor returns before it opens the broken
  // old one.
  impl::UserHolder again(app_id, "org.example.old", false);
  EXPECT_EQ(again.get_defaults("theme").value(), "dark");
  // With its own file gone, the constructor does try the old one. Decoding fails before the new
  // file is created, so none appears.
  fs::remove(preference_path());
  impl::UserHolder skipped(app_id, "org.example.old", false);
  EXPECT_FALSE(fs::exists(preference_path()));
}

TEST_F(Preferences, FacadeMaskDecidesWhetherTheStoreIsWritable) {
  // Bit 2 decides: 12 is 8 + 4 and stays writable, while 14 is 8 + 4 + 2 and does not.
  const struct {
    UserHolder::PermissionMask mask;
    bool writable;
  } cases[] = {{0, true}, {12, true}, {2, false}, {14, false}};
  for (const auto& c : cases) {
    // Each case starts without a data folder; otherwise the one made by a writable case would fail
    // the check for a read-only case.
    fs::remove_all(dir_.file("data"));
    UserHolder user(app_id, "", c.mask);
    EXPECT_EQ(user.get_permission_mask(), c.mask);
    EXPECT_EQ(user.get_storage_dir(), storage_dir());
    const Error error = user.set_defaults(true, "k");
    if (c.writable) {
      EXPECT_FALSE(error) << c.mask << ": " << error.message();
      EXPECT_EQ(user.get_defaults("k").value(), true);
    } else {
      // The facade answers with its own 504 and message, not the 505 that a read-only holder gives
      // for a missing folder.
      EXPECT_EQ(error.value(), 504) << c.mask;
      EXPECT_EQ(error.message(), "Preference db is read only");
      EXPECT_FALSE(fs::exists(dir_.file("data"))) << c.mask;
    }
  }
}

}  // namespace
}  // namespace velumbra::platform
