#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "core/string_hash.h"
#include "profiles/film/profile_storage.h"
#include "profiles/film/time_key.h"
#include "profiles/records/message_pack.h"
#include "profiles/testing/catalogue_fixture.h"
#include "lut/container/testing/lut_container_builder.h"

namespace velumbra::platform::film {
namespace {

using velumbra::film::ProfileInfo;
using velumbra::testing::CatalogueFixture;
using Rows = std::vector<std::vector<std::string>>;
using Ids = std::vector<std::string>;

constexpr const char* kNotFound = "Film profile has not been found...";

// A row as another application writes it: no renumbering, any ordered_index.
void insert_foreign_row(const std::string& db_path, const ProfileInfo& profile,
                        int ordered_index) {
  nlohmann::json value;
  profile.dump(value);
  const std::vector<uint8_t> blob = network::to_message_pack(value);
  SQLite::Database db(db_path, SQLite::OPEN_READWRITE);
  SQLite::Statement insert(db,
                           "INSERT INTO profiles (ordered_index, updated_at, id, caption, hash, "
                           "revision, is_actual, data, db_version, is_published) "
                           "VALUES (?, 0, ?, ?, ?, ?, 1, ?, 51, ?)");
  insert.bind(1, ordered_index);
  insert.bind(2, profile.id);
  insert.bind(3, profile.caption);
  insert.bind(4, static_cast<int64_t>(string_hash(profile.id)));
  insert.bind(5, profile.revision);
  insert.bind(6, blob.data(), static_cast<int>(blob.size()));
  insert.bind(7, profile.is_published ? 1 : 0);
  insert.exec();
}

// Every listed position returns the record whose id the listing shows there, and back.
void expect_listing_agrees(const ProfileStorage& films, const Ids& expected) {
  const Ids ids = films.get_ids(-1);
  EXPECT_EQ(ids, expected);
  for (size_t i = 0; i < ids.size(); ++i) {
    const auto record = films.get_by_index(static_cast<int>(i), -1);
    ASSERT_TRUE(record) << i << ": " << record.error().message();
    EXPECT_EQ(record->id, ids[i]);
    EXPECT_EQ(films.get_index(*record), static_cast<int>(i));
  }
  const auto past_end = films.get_by_index(static_cast<int>(ids.size()), -1);
  ASSERT_FALSE(past_end);
  EXPECT_EQ(past_end.error().value(), 502);
  EXPECT_EQ(past_end.error().message(), kNotFound);
}

TEST(FilmProfileStorage, HighestActualRevisionIsTheProfile) {
  CatalogueFixture fixture;
  fixture.add_film(fixture.film_profile("vision", 5));
  fixture.add_film(fixture.film_profile("vision", 3), true);
  EXPECT_EQ(CatalogueFixture::select(fixture.film_db_path(),
                                     "SELECT revision, is_actual FROM profiles ORDER BY revision"),
            (Rows{{"3", "1"}, {"5", "1"}}));

  const auto films = fixture.film_storage();
  const auto found = films->get_by_id("vision", -1);
  ASSERT_TRUE(found) << found.error().message();
  EXPECT_EQ(found->revision, 5);
  EXPECT_EQ(films->get_by_hash(string_hash("vision"), -1).value().revision, 5);
  expect_listing_agrees(*films, {"vision"});  // listed once, as its highest revision
  EXPECT_EQ(films->get_by_index(0, -1).value().revision, 5);
}

TEST(FilmProfileStorage, AddReplacesOlderRevisionsOnlyWhenNeeded) {
  struct Case {
    const char* name;
    int revision;
    bool published;
    bool force;
    bool stored_in_old_format;
    Rows rows;  // index, revision, db_version, is_published after the add
  };
  const Case cases[] = {
      {"older revision", 4, true, false, false, {{"1", "5", "51", "1"}}},
      {"same revision", 5, true, false, false, {{"1", "5", "51", "1"}}},
      {"older revision forced", 4, true, true, false,
       {{"2", "4", "51", "1"}, {"1", "5", "51", "1"}}},
      {"newer revision", 6, true, false, false, {{"2", "6", "51", "1"}}},
      {"stored in an older row format", 5, true, false, true, {{"2", "5", "51", "1"}}},
      {"published flag changed", 5, false, false, false, {{"2", "5", "51", "0"}}},
  };
  for (const Case& c : cases) {
    CatalogueFixture fixture;
    fixture.add_film(fixture.film_profile("vision", 5));
    if (c.stored_in_old_format) {
      CatalogueFixture::execute(fixture.film_db_path(), "UPDATE profiles SET db_version = 50");
    }
    ProfileInfo candidate = fixture.film_profile("vision", c.revision);
    candidate.is_published = c.published;
    fixture.add_film(candidate, c.force);
    EXPECT_EQ(CatalogueFixture::select(fixture.film_db_path(),
                                       "SELECT \"index\", revision, db_version, is_published "
                                       "FROM profiles ORDER BY revision"),
              c.rows)
        << c.name;
  }
}

TEST(FilmProfileStorage, ChoiceListHoldsPublishedVideoProfilesInIdOrder) {
  CatalogueFixture fixture;
  ProfileInfo unpublished = fixture.film_profile("b");
  unpublished.is_published = false;
  ProfileInfo photo_only = fixture.film_profile("d");
  photo_only.is_video_enabled = false;
  fixture.add_film(fixture.film_profile("c"))
      .add_film(fixture.film_profile("a"))
      .add_film(unpublished)
      .add_film(photo_only)
      .add_film(fixture.film_profile("e"));

  const auto films = fixture.film_storage();
  expect_listing_agrees(*films, {"a", "c", "e"});
  EXPECT_EQ(CatalogueFixture::select(fixture.film_db_path(),
                                     "SELECT id, ordered_index FROM profiles ORDER BY id"),
            (Rows{{"a", "0"}, {"b", "0"}, {"c", "1"}, {"d", "0"}, {"e", "2"}}));
  // Unlisted profiles are still found by id, but have no position in the list.
  EXPECT_TRUE(films->get_by_id("b", -1));
  EXPECT_TRUE(films->get_by_id("d", -1));
  EXPECT_EQ(films->get_index(unpublished), -1);
  EXPECT_EQ(films->get_index(photo_only), -1);

  // The catalogue check renumbers only the listed rows.
  CatalogueFixture::execute(fixture.film_db_path(),
                            "UPDATE profiles SET ordered_index = 7 WHERE id = 'd'");
  fixture.film_storage(false);
  EXPECT_EQ(CatalogueFixture::select(fixture.film_db_path(),
                                     "SELECT ordered_index FROM profiles WHERE id = 'd'"),
            (Rows{{"7"}}));
}

TEST(FilmProfileStorage, ListingAndIndexAgreeAfterAnotherApplicationChangesTheFile) {
  CatalogueFixture fixture;
  fixture.add_film(fixture.film_profile("a"))
      .add_film(fixture.film_profile("c"))
      .add_film(fixture.film_profile("e"));
  const auto films = fixture.film_storage();
  expect_listing_agrees(*films, {"a", "c", "e"});

  // Rows added and removed without renumbering: stale ordered_index values everywhere.
  insert_foreign_row(fixture.film_db_path(), fixture.film_profile("b"), 2);
  CatalogueFixture::execute(fixture.film_db_path(), "DELETE FROM profiles WHERE id = 'a'");
  expect_listing_agrees(*films, {"b", "c", "e"});
}

TEST(FilmProfileStorage, ProfileWithoutItsContainerIsMissingAfterTheCheck) {
  CatalogueFixture fixture;
  fixture.add_film(fixture.film_profile("a")).add_film(fixture.film_profile("b"));
  std::filesystem::remove(fixture.film_lut_path("b"));
  const auto films = fixture.film_storage(false);

  EXPECT_EQ(CatalogueFixture::select(fixture.film_db_path(),
                                     "SELECT id, is_actual FROM profiles ORDER BY id"),
            (Rows{{"a", "1"}, {"b", "0"}}));
  const auto missing = films->get_by_id("b", -1);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().value(), 502);
  EXPECT_EQ(films->get_index(fixture.film_profile("b")), -1);
  expect_listing_agrees(*films, {"a"});
}

TEST(FilmProfileStorage, CheckJudgesEveryRevisionByTheHighestWhateverTheRowOrder) {
  struct Case {
    bool highest_readable;
    bool highest_stored_first;
  };
  const Case cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const Case& c : cases) {
    CatalogueFixture fixture;
    fixture.film_storage(false);  // an empty catalogue with its tables
    ProfileInfo highest = fixture.film_profile("p", 5);
    highest.local_path = fixture.film_luts_dir() + "/highest.mlut";
    ProfileInfo older = fixture.film_profile("p", 3);
    older.local_path = fixture.film_luts_dir() + "/older.mlut";
    fixture.write_lut(c.highest_readable ? highest.local_path : older.local_path);
    for (const ProfileInfo* row : c.highest_stored_first ? std::vector{&highest, &older}
                                                         : std::vector{&older, &highest}) {
      insert_foreign_row(fixture.film_db_path(), *row, 0);
    }

    fixture.film_storage(false);  // the catalogue check
    const std::string actual = c.highest_readable ? "1" : "0";
    const std::string label = std::string(c.highest_readable ? "readable" : "missing") +
                              (c.highest_stored_first ? ", stored first" : ", stored last");
    EXPECT_EQ(CatalogueFixture::select(fixture.film_db_path(),
                                       "SELECT revision, is_actual FROM profiles "
                                       "ORDER BY revision"),
              (Rows{{"3", actual}, {"5", actual}}))
        << label;
    const auto found = fixture.film_storage()->get_by_id("p", -1);
    EXPECT_EQ(found.has_value(), c.highest_readable) << label;
    if (found) {
      EXPECT_EQ(found->revision, 5) << label;
    }
  }
}

TEST(FilmProfileStorage, CheckTakesExpandSettingsFromTheContainer) {
  CatalogueFixture fixture;
  ProfileInfo preset = fixture.film_profile("preset");
  preset.expand_mode = 3;
  preset.expand_impact = 0.25f;
  fixture.add_film(fixture.film_profile("fresh")).add_film(preset);

  std::vector<std::string> opened;
  const ProfileStorage films(fixture.dir(), false, [&](const std::string& path) {
    opened.push_back(path);
    return std::optional<ExpandAttributes>(ExpandAttributes{2, 0.5f});
  });
  EXPECT_EQ(opened, Ids{fixture.film_lut_path("fresh")});
  const auto fresh = films.get_by_id("fresh", -1);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->expand_mode, 2);
  EXPECT_EQ(fresh->expand_impact, 0.5f);
  const auto kept = films.get_by_id("preset", -1);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->expand_mode, 3);
  EXPECT_EQ(kept->expand_impact, 0.25f);
}

TEST(FilmProfileStorage, CheckReadsExpandSettingsOfMultiLutContainers) {
  velumbra::testing::install_test_keys();
  CatalogueFixture fixture;
  fixture.add_film(fixture.film_profile("container"))
      .add_film(fixture.film_profile("plain"))
      .add_film(fixture.film_profile("no-settings"));
  using velumbra::testing::LutContainerBuilder;
  using velumbra::testing::LutContainerKind;
  LutContainerBuilder(LutContainerKind::film)
      .attribute("nsid", "container")
      .attribute("nsexpandBlendingMode", "1")
      .attribute("nsexpandImpact", "0.75")
      .payload(velumbra::testing::square_lut_png(2))
      .write(fixture.film_lut_path("container"), velumbra::testing::test_keys().key);
  LutContainerBuilder(LutContainerKind::film)
      .attribute("nsid", "no-settings")
      .write(fixture.film_lut_path("no-settings"), velumbra::testing::test_keys().key);

  const auto films = fixture.film_storage(false);
  const auto container = films->get_by_id("container", -1);
  ASSERT_TRUE(container) << container.error().message();
  EXPECT_EQ(container->expand_mode, 1);
  EXPECT_FLOAT_EQ(container->expand_impact, 0.75f);
  const auto defaults = films->get_by_id("no-settings", -1);
  ASSERT_TRUE(defaults) << defaults.error().message();
  EXPECT_EQ(defaults->expand_mode, 0);
  EXPECT_FLOAT_EQ(defaults->expand_impact, 1.0f);
  // A file that is no container stays actual with its expand settings unset.
  const auto plain = films->get_by_id("plain", -1);
  ASSERT_TRUE(plain) << plain.error().message();
  EXPECT_EQ(plain->expand_mode, -1);
}

TEST(FilmProfileStorage, FailedAddKeepsTheStoredProfile) {
  CatalogueFixture fixture;
  fixture.add_film(fixture.film_profile("a", 1)).add_film(fixture.film_profile("b", 1));
  // The old revision is deleted before the new one is inserted; make the insert fail.
  CatalogueFixture::execute(fixture.film_db_path(),
                            "CREATE TRIGGER refuse BEFORE INSERT ON profiles "
                            "BEGIN SELECT RAISE(ABORT, 'insert refused'); END");
  const auto writer = fixture.film_storage(false);
  const Error error = writer->add(fixture.film_profile("a", 2), false);
  EXPECT_EQ(error.value(), 400);
  EXPECT_NE(error.message().find("insert refused"), std::string::npos) << error.message();

  // The catalogue check re-adds records whose expand settings it fills in; those fail too.
  const ProfileStorage checked(fixture.dir(), false, [](const std::string&) {
    return std::optional<ExpandAttributes>(ExpandAttributes{1, 1.0f});
  });
  for (const char* id : {"a", "b"}) {
    const auto kept = checked.get_by_id(id, -1);
    ASSERT_TRUE(kept) << id << ": " << kept.error().message();
    EXPECT_EQ(kept->revision, 1);
    EXPECT_EQ(kept->expand_mode, -1);
  }
  expect_listing_agrees(checked, {"a", "b"});
}

TEST(FilmProfileStorage, CorruptBlobIsIsolatedToItsRow) {
  const char* blobs[] = {
      "x'c1'",    // not MessagePack
      "x''",      // nothing
      "x'c0c0'",  // bytes after the value
      "x'81a2696405'",  // a map whose "id" is a number
      "NULL",
  };
  for (const char* blob : blobs) {
    CatalogueFixture fixture;
    fixture.add_film(fixture.film_profile("a"))
        .add_film(fixture.film_profile("b"))
        .add_film(fixture.film_profile("c"));
    CatalogueFixture::execute(fixture.film_db_path(),
                              std::string("UPDATE profiles SET data = ") + blob +
                                  " WHERE id = 'b'");
    const auto films = fixture.film_storage();
    expect_listing_agrees(*films, {"a", "c"});
    const auto corrupt = films->get_by_id("b", -1);
    ASSERT_FALSE(corrupt) << blob;
    EXPECT_EQ(corrupt.error().value(), 400) << blob;
    EXPECT_NE(corrupt.error().message().find("film profile b: "), std::string::npos)
        << corrupt.error().message();
    EXPECT_NE(corrupt.error().message().find(fixture.film_db_path()), std::string::npos)
        << corrupt.error().message();
    EXPECT_TRUE(films->get_by_id("c", -1)) << blob;
  }
}

TEST(FilmProfileStorage, ContainersOutsideTheLutFolderAreMissing) {
  struct Case {
    const char* name;
    std::string (*path)(const CatalogueFixture&);
    bool usable;
  };
  const Case cases[] = {
      {"inside", [](const CatalogueFixture& f) { return f.film_luts_dir() + "/1.mlut"; }, true},
      {"elsewhere", [](const CatalogueFixture& f) { return f.dir() + "/elsewhere.mlut"; }, false},
      {"climbing out",
       [](const CatalogueFixture& f) { return f.film_luts_dir() + "/../../elsewhere.mlut"; },
       false},
      {"sibling folder",
       [](const CatalogueFixture& f) { return f.film_luts_dir() + "2/1.mlut"; }, false},
      {"link out of the folder",
       [](const CatalogueFixture& f) { return f.film_luts_dir() + "/link.mlut"; }, false},
      {"relative", [](const CatalogueFixture&) { return std::string("LUTs/film/1.mlut"); },
       false},
  };
  for (const Case& c : cases) {
    CatalogueFixture fixture;
    std::filesystem::create_directories(fixture.film_luts_dir() + "2");
    fixture.write_lut(fixture.dir() + "/elsewhere.mlut");
    std::filesystem::create_symlink(fixture.dir() + "/elsewhere.mlut",
                                    fixture.film_luts_dir() + "/link.mlut");
    ProfileInfo profile = fixture.film_profile("p");
    profile.local_path = c.path(fixture);
    if (profile.local_path.front() == '/') fixture.write_lut(profile.local_path);
    ASSERT_FALSE(fixture.film_storage(false)->add(profile, false)) << c.name;

    const auto films = fixture.film_storage();
    EXPECT_EQ(films->get_by_id("p", -1).has_value(), c.usable) << c.name;
    EXPECT_EQ(films->get_ids(-1), c.usable ? Ids{"p"} : Ids{}) << c.name;
    fixture.film_storage(false);  // the catalogue check
    EXPECT_EQ(CatalogueFixture::select(fixture.film_db_path(), "SELECT is_actual FROM profiles"),
              (Rows{{c.usable ? "1" : "0"}}))
        << c.name;
  }
}

TEST(FilmTimeKey, TruncatesTenThousandthsTowardZero) {
  struct Case {
    double time;
    uint64_t key;
  };
  const Case cases[] = {
      {1.5, 15000},
      {1.50004, 15000},
      {1.4999, 14999},
      {0.00009, 0},
      {0.0, 0},
      {-3.0, 0},
      {std::nan(""), 0},
      {1e300, std::numeric_limits<uint64_t>::max()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<uint64_t>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(time_key(c.time), c.key) << c.time;
  EXPECT_EQ(time_of_key(15000), 1.5);
}

TEST(FilmProfileStorage, TimeKeysAssignProfilesAtExactKeys) {
  CatalogueFixture fixture;
  fixture.add_film(fixture.film_profile("a")).add_film(fixture.film_profile("b"));
  const auto films = fixture.film_storage(false);
  ASSERT_FALSE(films->set_at(7, 1.5, fixture.film_profile("a")));
  ASSERT_FALSE(films->set_at(7, -2.0, fixture.film_profile("b")));
  ASSERT_FALSE(films->set_at(8, 1.5, fixture.film_profile("b")));
  ASSERT_FALSE(films->set_at(7, 1.50001, fixture.film_profile("b")));  // replaces key 15000

  EXPECT_EQ(films->get_keys(7), (std::vector<double>{0.0, 1.5}));
  EXPECT_EQ(films->get_at(7, 1.50004).value().id, "b");
  EXPECT_EQ(films->get_at(7, -1.0).value().id, "b");
  EXPECT_EQ(films->get_at(8, 1.5).value().id, "b");
  const auto between = films->get_at(7, 1.4999);
  ASSERT_FALSE(between);
  EXPECT_EQ(between.error().value(), 502);

  ASSERT_FALSE(films->delete_keys(7));
  EXPECT_TRUE(films->get_keys(7).empty());
  EXPECT_EQ(films->get_keys(8).size(), 1u);
}

TEST(FilmProfileStorage, InstanceHoldsOneAssignment) {
  CatalogueFixture fixture;
  fixture.add_film(fixture.film_profile("a")).add_film(fixture.film_profile("b"));
  const auto films = fixture.film_storage(false);
  ASSERT_FALSE(films->set_for(3, fixture.film_profile("a")));
  ASSERT_FALSE(films->set_for(3, fixture.film_profile("b")));
  EXPECT_EQ(CatalogueFixture::select(fixture.film_db_path(),
                                     "SELECT count(*) FROM instance WHERE instance_id = 3"),
            (Rows{{"1"}}));
  EXPECT_EQ(films->get_for(3).value().id, "b");

  ASSERT_FALSE(films->delete_for(3));
  EXPECT_EQ(films->get_for(3).error().value(), 502);
  // An assignment whose profile lost its container is not found either.
  ASSERT_FALSE(films->set_for(4, fixture.film_profile("a")));
  CatalogueFixture::execute(fixture.film_db_path(), "UPDATE profiles SET is_actual = 0");
  EXPECT_EQ(films->get_for(4).error().value(), 502);
}

TEST(FilmProfileStorage, KeysNeedAnUpdateWhenTheCatalogueIsNewer) {
  CatalogueFixture fixture;
  const auto empty = fixture.film_storage(false);
  const int64_t before = std::time(nullptr);
  EXPECT_GE(empty->get_last_update(), before);  // the clock, for an empty catalogue

  fixture.add_film(fixture.film_profile("a"));
  const auto films = fixture.film_storage(false);
  CatalogueFixture::execute(fixture.film_db_path(), "UPDATE profiles SET updated_at = 1000");
  EXPECT_EQ(films->get_last_update(), 1000);

  ASSERT_FALSE(films->set_at(1, 2.0, fixture.film_profile("a")));
  EXPECT_FALSE(films->need_keys_update(1));  // time keys alone do not count

  ASSERT_FALSE(films->set_for(1, fixture.film_profile("a")));
  CatalogueFixture::execute(fixture.film_db_path(),
                            "UPDATE instance SET updated_at = 500; "
                            "UPDATE time_keys SET updated_at = 500");
  EXPECT_TRUE(films->need_keys_update(1));

  CatalogueFixture::execute(fixture.film_db_path(), "UPDATE instance SET updated_at = 2000");
  EXPECT_TRUE(films->need_keys_update(1));  // the time keys are still older
  ASSERT_FALSE(films->make_keys_updated(1));
  EXPECT_FALSE(films->need_keys_update(1));
}

TEST(FilmProfileStorage, ReadOnlyStorageNeverWritesOrCreatesTheFile) {
  CatalogueFixture fixture;
  const auto missing = fixture.film_storage();
  const ProfileInfo profile = fixture.film_profile("a");
  auto expect_refused = [&](ProfileStorage& films) {
    for (const Error& error : {films.add(profile, true), films.set_for(1, profile),
                               films.set_at(1, 1.0, profile), films.delete_for(1),
                               films.delete_keys(1), films.make_keys_updated(1)}) {
      EXPECT_EQ(error.value(), 504);
      EXPECT_EQ(error.message(), "Profile db is read only");
    }
  };
  expect_refused(*missing);
  // A missing catalogue reads as an empty one.
  EXPECT_TRUE(missing->get_ids(-1).empty());
  EXPECT_EQ(missing->get_by_id("a", -1).error().value(), 502);
  EXPECT_EQ(missing->get_by_index(0, -1).error().value(), 502);
  EXPECT_EQ(missing->get_index(profile), -1);
  EXPECT_EQ(missing->get_for(1).error().value(), 502);
  EXPECT_TRUE(missing->get_keys(1).empty());
  EXPECT_FALSE(missing->need_keys_update(1));
  EXPECT_FALSE(std::filesystem::exists(fixture.film_db_path()));

  fixture.add_film(profile);
  auto contents = [&] {
    std::ifstream file(fixture.film_db_path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  const std::string before = contents();
  const auto existing = fixture.film_storage();
  expect_refused(*existing);
  EXPECT_TRUE(existing->get_by_id("a", -1));
  EXPECT_EQ(contents(), before);
}

TEST(FilmProfileStorage, OperationsWaitForAnotherConnectionHoldingTheFile) {
  CatalogueFixture fixture;
  fixture.add_film(fixture.film_profile("a"));
  const auto reader = fixture.film_storage();
  const auto writer = fixture.film_storage(false);
  // Another application holds the file exclusively for a moment, as the profile fetcher does.
  auto hold_briefly = [&] {
    auto other = std::make_shared<SQLite::Database>(fixture.film_db_path(), SQLite::OPEN_READWRITE);
    other->exec("BEGIN EXCLUSIVE");
    return std::thread([other] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      other->exec("COMMIT");
    });
  };
  std::thread holder = hold_briefly();
  EXPECT_EQ(reader->get_ids(-1), Ids{"a"});
  holder.join();
  holder = hold_briefly();
  const Error error = writer->add(fixture.film_profile("b"), false);
  holder.join();
  EXPECT_FALSE(error) << error.message();
  EXPECT_EQ(reader->get_ids(-1), (Ids{"a", "b"}));
}

TEST(FilmProfileStorage, SchemaIsCreatedAndOlderFilesGainMissingColumns) {
  CatalogueFixture fixture;
  CatalogueFixture::execute(fixture.film_db_path(),
                            "CREATE TABLE profiles (\"index\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "ordered_index INTEGER, updated_at INTEGER, id TEXT, caption TEXT, "
                            "hash INTEGER, revision INTEGER, is_actual INTEGER, data BLOB, "
                            "extra TEXT); "
                            "INSERT INTO profiles (id, extra) VALUES ('old', 'kept')");
  fixture.film_storage(false);
  const std::string db = fixture.film_db_path();
  EXPECT_EQ(CatalogueFixture::select(
                db, "SELECT id, extra, db_version, is_published, is_video_enabled, "
                    "is_photo_enabled, color_type, film_type FROM profiles"),
            (Rows{{"old", "kept", "0", "0", "1", "1", "0", "0"}}));
  EXPECT_EQ(CatalogueFixture::select(db, "SELECT name FROM pragma_table_info('time_keys')"),
            (Rows{{"index"}, {"instance_id"}, {"updated_at"}, {"hash"}, {"time"}}));
  EXPECT_EQ(CatalogueFixture::select(db, "SELECT name FROM pragma_table_info('instance')"),
            (Rows{{"index"}, {"instance_id"}, {"updated_at"}, {"hash"}}));
  EXPECT_EQ(CatalogueFixture::select(
                db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx%' "
                    "ORDER BY name"),
            (Rows{{"idx_instance"},
                  {"idx_instance_hash"},
                  {"idx_profiles_actual"},
                  {"idx_profiles_table_db_version"},
                  {"idx_profiles_table_hash"},
                  {"idx_profiles_table_id"},
                  {"idx_profiles_table_ordered_index"},
                  {"idx_time_keys_time"}}));
}

}  // namespace
}  // namespace velumbra::platform::film
