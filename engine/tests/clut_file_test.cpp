/*
 * Exercises State::CLutFile through its setters and getters, checking both the raw hashes and the
 * strings they lead back to. A reference holds only hashes, so a copy made before a change keeps
 * its old answers while both use the same tables. Those tables live as long as the process, so
 * text entered by one test is still known to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/string_hash.h"
#include "engine/state.h"
#include "lut/profile_info_protocol.h"

namespace velumbra {
namespace {

network::ProfileInfoProtocol profile(const std::string& id, const std::string& local_path) {
  network::ProfileInfoProtocol record;
  record.id = id;
  record.local_path = local_path;
  return record;
}

TEST(CLutFile, UnsetReferenceResolvesToEmptyStrings) {
  const State::CLutFile reference;
  EXPECT_EQ(reference.get_id(), "");
  EXPECT_EQ(reference.get_path(), "");
  EXPECT_EQ(reference.get_cache_dir(), "");
}

TEST(CLutFile, SetStoresHashesAndCopiesResolveTheStrings) {
  State::CLutFile reference;
  reference.is_exist = true;
  reference.normalize = false;
  reference.set(profile("a", "b"));

  EXPECT_EQ(reference.id_hash, string_hash("a"));
  EXPECT_EQ(reference.path_hash, string_hash("b"));
  EXPECT_TRUE(reference.is_exist);
  EXPECT_FALSE(reference.normalize);
  EXPECT_EQ(reference.cache_dir_hash, State::CLutFile::kNoHash);

  const State::CLutFile copy = reference;
  EXPECT_EQ(copy.get_id(), "a");
  EXPECT_EQ(copy.get_path(), "b");
  EXPECT_EQ(copy.get_cache_dir(), "");

  reference.set_cache_dir("/storage/LUTs/film/cache");
  EXPECT_EQ(reference.cache_dir_hash, string_hash("/storage/LUTs/film/cache"));
  EXPECT_EQ(reference.get_cache_dir(), "/storage/LUTs/film/cache");
  EXPECT_EQ(copy.get_cache_dir(), "") << "the copy keeps its own hash";
}

TEST(CLutFile, ReferencesInStateCopiesAreIndependent) {
  State original;
  original.film.profile.set(profile("kodak_2383", "/luts/film/kodak_2383.mlut"));
  original.input.camera.profile.set_id("camera_one");

  State copy = original;
  State::CLutFile same_id;
  same_id.set_id("kodak_2383");
  // Equal text gives an equal hash, so a reference set on its own matches the one inside the
  // copied State.
  EXPECT_EQ(same_id.id_hash, copy.film.profile.id_hash);

  original.film.profile.set(profile("fuji_3513", "/luts/film/fuji_3513.mlut"));
  EXPECT_EQ(original.film.profile.get_id(), "fuji_3513");
  EXPECT_EQ(copy.film.profile.get_id(), "kodak_2383");
  EXPECT_EQ(copy.film.profile.get_path(), "/luts/film/kodak_2383.mlut");
  EXPECT_EQ(copy.input.camera.profile.get_id(), "camera_one");
  EXPECT_EQ(copy.input.camera.profile.get_path(), "");
}

TEST(CLutFile, TablesKeepIdsPathsAndFoldersApart) {
  // One string entered as an id is not a path or a folder: the three tables are separate.
  State::CLutFile reference;
  reference.set_id("shared_text");
  State::CLutFile other;
  // The hash is in the id table but not in the other two, so both lookups miss and give an empty
  // string. That holds as long as nothing in this process enters the same text as a path or a
  // folder.
  other.path_hash = reference.id_hash;
  other.cache_dir_hash = reference.id_hash;
  EXPECT_EQ(other.get_path(), "");
  EXPECT_EQ(other.get_cache_dir(), "");
}

TEST(CLutFile, ConcurrentSettersAndGettersSeeWholeStrings) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 500; ++i) {
        const std::string id = "profile_" + std::to_string(t) + "_" + std::to_string(i);
        State::CLutFile reference;
        reference.set(profile(id, "/luts/" + id));
        reference.set_cache_dir("/cache/" + std::to_string(t));
        // Each id belongs to one thread, 4 times 500 in all, so a mismatch means a damaged or lost
        // entry. A failed ASSERT leaves the lambda and ends this thread alone; the others run on
        // to the join.
        ASSERT_EQ(reference.get_id(), id);
        ASSERT_EQ(reference.get_path(), "/luts/" + id);
        ASSERT_EQ(reference.get_cache_dir(), "/cache/" + std::to_string(t));
      }
    });
  }
  for (auto& thread : threads) thread.join();
}

}  // namespace
}  // namespace velumbra
