/*
 * Checks the camera catalogue storage, and some behaviour it shares with the film storage, against
 * real SQLite files in a temporary directory. Tests build rows through CatalogueFixture, sometimes
 * alter the file with raw SQL, then open a storage and compare what its readers return or what the
 * tables hold. The small builders and row readers at the top supply a common data set of three
 * vendors and turn results into plain id lists or text rows that compare directly. Order matters
 * in most tests: the raw SQL runs after the fixture has created the tables and before the storage
 * under test is opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/string_hash.h"
#include "profiles/camera/profile_storage.h"
#include "profiles/film/profile_storage.h"
#include "profiles/testing/catalogue_fixture.h"

namespace velumbra::platform::camera {
namespace {

using velumbra::camera::Format;
using velumbra::camera::Model;
using velumbra::camera::ProfileInfo;
using velumbra::camera::References;
using velumbra::camera::Vendor;
using velumbra::testing::CatalogueFixture;
using Rows = std::vector<std::vector<std::string>>;
using Ids = std::vector<std::string>;

// The name is passed in rather than derived from the id, because vendors are listed by name and
// the tests need control over that order.
Vendor vendor(const std::string& id, const std::string& name) {
  Vendor v;
  v.id = id;
  v.name = name;
  return v;
}

// The name is built from the id, so "m1" becomes "m1 name". The vendor id is the link through
// which get_models finds the record.
Model model(const std::string& id, const std::string& vendor_id) {
  Model m;
  m.id = id;
  m.name = id + " name";
  m.vendor_id = vendor_id;
  return m;
}

Format format(const std::string& id, const std::string& vendor_id) {
  Format f;
  f.id = id;
  f.name = id + " name";
  f.vendor_id = vendor_id;
  return f;
}

// Reduces records to their ids in the order received, so one comparison checks both which rows
// came back and how they were sorted.
template <typename Record>
Ids ids_of(const std::vector<Record>& records) {
  Ids ids;
  for (const Record& record : records) ids.push_back(record.id);
  return ids;
}

// Reads the stored flags straight from the table, bypassing the storage's own readers, which would
// hide unpublished rows. The ordering by id makes the result comparable with a literal, and each
// flag arrives as the text "0" or "1". The table name is pasted into the SQL, so it must be a
// plain identifier.
Rows published(const CatalogueFixture& fixture, const std::string& table) {
  return CatalogueFixture::select(fixture.camera_db_path(),
                                  "SELECT id, is_published FROM " + table + " ORDER BY id");
}

// Everything a writer could touch, to compare a file before and after a failed write.
Rows whole_catalogue(const CatalogueFixture& fixture) {
  // Rows of all four tables end up in one list. The fixed order by id keeps two snapshots
  // comparable, hex(data) turns the blobs into text, and updated_at is included so that even a
  // rewrite with identical content but a new stamp shows up as a difference.
  Rows rows;
  for (const char* sql :
       {"SELECT id, name, is_published, updated_at, hex(data) FROM vendors ORDER BY id",
        "SELECT id, name, vendor_id, is_published, updated_at, hex(data) FROM models ORDER BY id",
        "SELECT id, name, vendor_id, is_published, updated_at, hex(data) FROM formats ORDER BY id",
        "SELECT id, hash, is_published, db_version, updated_at, hex(data) FROM profiles "
        "ORDER BY id"}) {
    for (auto& row : CatalogueFixture::select(fixture.camera_db_path(), sql)) rows.push_back(row);
  }
  return rows;
}

// arri: model m1 with formats f1 to f3; canon: m2 with f4; sony: m3 with f5.
References three_vendors() {
  // Vendors are listed with sony first, so a reader that returned them in document order instead
  // of by name would be noticed.
  References document;
  document.camera_vendors = {vendor("sony", "Sony"), vendor("arri", "ARRI"),
                             vendor("canon", "Canon")};
  document.camera_models = {model("m1", "arri"), model("m2", "canon"), model("m3", "sony")};
  document.camera_formats = {format("f1", "arri"), format("f2", "arri"), format("f3", "arri"),
                             format("f4", "canon"), format("f5", "sony")};
  return document;
}

// Fills the catalogue with one profile per format. Captions run against insertion order (Z is
// added before A), so sorting has to be done by the reader. Two profiles exist to be filtered out:
// arri-photo is published but not video-enabled, and canon-off is video-enabled but not published.
// The references go in last, so the flags are derived with all five profiles present.
void fill_three_vendors(CatalogueFixture& fixture) {
  ProfileInfo arri_z = fixture.camera_profile("arri-z", "arri", "m1", "f1");
  arri_z.caption = "Z";
  ProfileInfo arri_a = fixture.camera_profile("arri-a", "arri", "m1", "f2");
  arri_a.caption = "A";
  ProfileInfo arri_photo = fixture.camera_profile("arri-photo", "arri", "m1", "f3");
  arri_photo.caption = "M";
  arri_photo.is_video_enabled = false;
  ProfileInfo canon_off = fixture.camera_profile("canon-off", "canon", "m2", "f4");
  canon_off.caption = "B";
  canon_off.is_published = false;
  ProfileInfo sony = fixture.camera_profile("sony-v", "sony", "m3", "f5");
  sony.caption = "C";
  fixture.add_camera(arri_z)
      .add_camera(arri_a)
      .add_camera(arri_photo)
      .add_camera(canon_off)
      .add_camera(sony)
      .set_camera_references(three_vendors());
}

// Listing applies the published and video filters, while a lookup by id applies only the published
// one. The version argument is exercised with -1, which accepts any stored db_version, and with
// 51, the version the storage itself writes.
TEST(CameraProfileStorage, ReadersFilterAndOrder) {
  CatalogueFixture fixture;
  fill_three_vendors(fixture);
  // Makes sony-v look like a row from an older format. It must still appear for -1 and disappear
  // for 51.
  CatalogueFixture::execute(fixture.camera_db_path(),
                            "UPDATE profiles SET db_version = 0 WHERE id = 'sony-v'");
  const auto cameras = fixture.camera_storage();

  EXPECT_EQ(ids_of(cameras->get_vendors()), (Ids{"arri", "sony"}));  // by name: ARRI, Sony
  EXPECT_EQ(ids_of(cameras->get_models("arri")), Ids{"m1"});
  // The only canon profile is unpublished, so model m2 is not offered even though the references
  // document contains it.
  EXPECT_TRUE(cameras->get_models("canon").empty());
  // Captions A, C and Z give this order. M (arri-photo) is left out for lacking video and B
  // (canon-off) for being unpublished.
  EXPECT_EQ(cameras->get_ids(), (Ids{"arri-a", "sony-v", "arri-z"}));  // by caption
  EXPECT_EQ(ids_of(cameras->get_list("arri", "m1", -1)), (Ids{"arri-a", "arri-z"}));
  EXPECT_EQ(ids_of(cameras->get_list("sony", "m3", -1)), Ids{"sony-v"});
  EXPECT_TRUE(cameras->get_list("sony", "m3", 51).empty());

  // The photo-only profile is absent from the lists above but can still be fetched directly, so
  // video support limits what is offered, not what can be resolved.
  const auto photo = cameras->get_by_id("arri-photo", -1);
  ASSERT_TRUE(photo) << photo.error().message();
  EXPECT_EQ(photo->format_id, "f3");
  EXPECT_EQ(cameras->get_by_hash(string_hash("arri-z"), -1).value().caption, "Z");
  EXPECT_EQ(cameras->get_by_format_id("f5", -1).value().id, "sony-v");

  // Each entry holds an already evaluated lookup together with the exact message it must carry. An
  // unpublished profile, an unknown id and a row of too low a version are reported alike, with
  // code 502.
  struct Missing {
    Expected<ProfileInfo> result;
    const char* message;
  };
  const Missing missing[] = {
      {cameras->get_by_id("canon-off", -1), "Camera profile has not been found..."},
      {cameras->get_by_id("nobody", -1), "Camera profile has not been found..."},
      {cameras->get_by_id("sony-v", 51), "Camera profile has not been found..."},
      {cameras->get_by_format_id("f9", -1), "Canera profile has not been found..."},
  };
  for (const Missing& m : missing) {
    ASSERT_FALSE(m.result) << m.message;
    EXPECT_EQ(m.result.error().value(), 502);
    EXPECT_EQ(m.result.error().message(), m.message);
  }
}

// Replacing the references recomputes the published flags in all four tables. The profiles are
// chosen so that each differs in one respect: format missing from the new document, unpublished,
// photo only, or fully usable.
TEST(CameraProfileStorage, ReplacingReferencesDerivesPublishedFlags) {
  CatalogueFixture fixture;
  // Format f-old does not occur in the document stored below, so this profile loses its published
  // flag although it was added as published.
  ProfileInfo gone = fixture.camera_profile("gone", "arri", "m1", "f-old");
  ProfileInfo gone_too = fixture.camera_profile("gone-too", "sony", "m3", "f-old");
  gone_too.is_video_enabled = false;
  ProfileInfo unpublished = fixture.camera_profile("unpublished", "arri", "m1", "f2");
  unpublished.is_published = false;
  ProfileInfo photo = fixture.camera_profile("photo", "canon", "m2", "f4");
  photo.is_video_enabled = false;
  fixture.add_camera(gone)
      .add_camera(gone_too)
      .add_camera(unpublished)
      .add_camera(photo)
      .add_camera(fixture.camera_profile("video", "arri", "m1", "f1"));

  // The document carries a duplicate vendor id and a format without profiles. Neither may make the
  // write fail: add_film's camera counterpart and set_camera_references throw when the writer
  // reports an error.
  References document = three_vendors();
  document.camera_vendors.push_back(vendor("arri", "second ARRI entry"));
  document.camera_formats.push_back(format("f-new", "arri"));  // used by no profile
  fixture.set_camera_references(document);

  EXPECT_EQ(published(fixture, "profiles"), (Rows{{"gone", "0"},
                                                  {"gone-too", "0"},
                                                  {"photo", "1"},
                                                  {"unpublished", "0"},
                                                  {"video", "1"}}));
  // canon has only a photo profile; sony only profiles of a vanished format.
  EXPECT_EQ(published(fixture, "vendors"), (Rows{{"arri", "1"}, {"canon", "0"}, {"sony", "0"}}));
  // Model m2 stays published on the strength of the photo profile, although its vendor canon does
  // not. A vendor needs a published profile with video; for a model a published one is enough.
  EXPECT_EQ(published(fixture, "models"), (Rows{{"m1", "1"}, {"m2", "1"}, {"m3", "0"}}));
  // Formats follow their vendor here, not their own profiles: f-new and f3 have no profile and f2
  // only an unpublished one, yet all are 1 because arri is, while f4 is 0 despite the published
  // photo profile because canon is 0.
  EXPECT_EQ(published(fixture, "formats"), (Rows{{"f-new", "1"},
                                                 {"f1", "1"},
                                                 {"f2", "1"},
                                                 {"f3", "1"},
                                                 {"f4", "0"},
                                                 {"f5", "0"}}));
  const auto vendors = fixture.camera_storage()->get_vendors();
  ASSERT_EQ(vendors.size(), 1u);
  EXPECT_EQ(vendors[0].name, "ARRI");  // the first of two entries with one id

  // Taking the minimum means that one row with a missing or zero stamp is enough to fail. The 60
  // seconds allow for the time between the write and this check.
  const Rows stamps = CatalogueFixture::select(
      fixture.camera_db_path(), "SELECT min(updated_at) FROM vendors UNION ALL "
                                "SELECT min(updated_at) FROM formats");
  for (const auto& row : stamps) EXPECT_GE(std::stoll(row[0]), std::time(nullptr) - 60);
}

// A camera is identified by vendor, model and format together. Adding arri-z2 with arri, m1 and f1
// therefore removes arri-z, which had the same three, even though the ids differ.
TEST(CameraProfileStorage, AddReplacesTheProfileOfTheSameCameraAndRecomputesFlags) {
  CatalogueFixture fixture;
  fill_three_vendors(fixture);
  ProfileInfo successor = fixture.camera_profile("arri-z2", "arri", "m1", "f1");
  // Values unlike any default, to show that the caller's stamp and revision are stored as given,
  // while hash and db_version are filled in by the storage.
  successor.updated_at = 12345;
  successor.revision = 4;
  fixture.add_camera(successor);
  const std::string db = fixture.camera_db_path();
  EXPECT_TRUE(CatalogueFixture::select(db, "SELECT id FROM profiles WHERE id = 'arri-z'").empty());
  EXPECT_EQ(CatalogueFixture::select(
                db, "SELECT hash, updated_at, revision, db_version, is_published, "
                    "is_video_enabled, is_photo_enabled FROM profiles WHERE id = 'arri-z2'"),
            (Rows{{std::to_string(static_cast<int64_t>(string_hash("arri-z2"))), "12345", "4",
                   "51", "1", "1", "1"}}));

  // Flags gone wrong behind the storage's back; an empty vendor or model recomputes them all.
  CatalogueFixture::execute(db,
                            "UPDATE vendors SET is_published = 1 - is_published; "
                            "UPDATE models SET is_published = 1 - is_published");
  // The added profile is itself unpublished and belongs to no vendor or model, so it cannot
  // justify any flag. The corrected values below must come from recomputing every vendor and
  // model: arri, for example, went from 1 to 0 through the SQL above and has to return to 1.
  ProfileInfo loose = fixture.camera_profile("loose", "", "", "f9");
  loose.is_published = false;
  fixture.add_camera(loose);
  EXPECT_EQ(published(fixture, "vendors"), (Rows{{"arri", "1"}, {"canon", "0"}, {"sony", "1"}}));
  EXPECT_EQ(published(fixture, "models"), (Rows{{"m1", "1"}, {"m2", "0"}, {"m3", "1"}}));
}

// A writer that fails halfway must undo everything it did before the failure. SQLite triggers
// raise the error at a chosen point, which needs no hook in the storage.
TEST(CameraProfileStorage, FailedWriterLeavesTheCatalogueAsItWas) {
  struct Case {
    const char* name;
    const char* trigger;
    // A plain function pointer suffices because the lambdas below capture nothing. The result is
    // true when the writer returned an error.
    bool (*write)(CatalogueFixture&, ProfileStorage&);
  };
  // The first case fails in the middle of inserting formats, after f1 and f2 can already have been
  // written. The second fails while vendor flags are updated as part of adding a profile, so the
  // new profile row must vanish as well.
  const Case cases[] = {
      {"third of five formats",
       "CREATE TRIGGER refuse BEFORE INSERT ON formats WHEN NEW.id = 'f3' "
       "BEGIN SELECT RAISE(ABORT, 'refused'); END",
       [](CatalogueFixture&, ProfileStorage& cameras) {
         return static_cast<bool>(cameras.update_references(three_vendors()));
       }},
      {"published flags of the vendors",
       "CREATE TRIGGER refuse BEFORE UPDATE ON vendors BEGIN SELECT RAISE(ABORT, 'refused'); END",
       [](CatalogueFixture& fixture, ProfileStorage& cameras) {
         return static_cast<bool>(
             cameras.add(fixture.camera_profile("new", "canon", "m2", "f9"), false));
       }},
  };
  for (const Case& c : cases) {
    CatalogueFixture fixture;
    fill_three_vendors(fixture);
    CatalogueFixture::execute(fixture.camera_db_path(), c.trigger);
    // The snapshot is taken after the trigger exists and before the writable storage is opened, so
    // it also covers changes made by merely opening the file.
    const Rows before = whole_catalogue(fixture);
    const auto cameras = fixture.camera_storage(false);
    EXPECT_TRUE(c.write(fixture, *cameras)) << c.name;
    EXPECT_EQ(whole_catalogue(fixture), before) << c.name;
  }
}

// No writer of the fixture has run, so there is no catalogue file at the start. Writers must
// refuse with 504, and readers must treat the absent file as an empty catalogue: empty lists, and
// 502 for a single lookup rather than an open error.
TEST(CameraProfileStorage, ReadOnlyStorageNeverWritesOrCreatesTheFile) {
  CatalogueFixture fixture;
  const auto cameras = fixture.camera_storage();
  for (const Error& error : {cameras->update_references(three_vendors()),
                             cameras->add(fixture.camera_profile("p", "v", "m", "f"), false)}) {
    EXPECT_EQ(error.value(), 504);
    EXPECT_EQ(error.message(), "Profile db is read only");
  }
  EXPECT_TRUE(cameras->get_vendors().empty());
  EXPECT_TRUE(cameras->get_ids().empty());
  EXPECT_EQ(cameras->get_by_id("p", -1).error().value(), 502);
  // Checked last, after each call above had its chance to create the file. SQLite creates a
  // missing database when opened with its default flags.
  EXPECT_FALSE(std::filesystem::exists(fixture.camera_db_path()));
}

// One undecodable record must not take down a whole list. Lists skip the row, whereas asking for
// that row by id reports a decode error with code 400 and the profile's id, distinct from the 502
// for a profile that does not exist.
TEST(CameraProfileStorage, CorruptBlobIsIsolatedToItsRow) {
  // Not MessagePack at all, and a record whose revision is +inf (no integer holds it).
  for (const char* blob : {"x'c1'", "x'81a87265766973696f6ecb7ff0000000000000'"}) {
    SCOPED_TRACE(blob);
    CatalogueFixture fixture;
    fill_three_vendors(fixture);
    CatalogueFixture::execute(fixture.camera_db_path(),
                              std::string("UPDATE profiles SET data = ") + blob + " WHERE id = 'arri-z'; " +
                                  "UPDATE vendors SET data = x'81a46e616d6505' WHERE id = 'sony'");
    const auto cameras = fixture.camera_storage();
    EXPECT_EQ(ids_of(cameras->get_list("arri", "m1", -1)), Ids{"arri-a"});
    EXPECT_EQ(cameras->get_ids(), (Ids{"arri-a", "sony-v"}));
    // The vendor blob of sony was damaged too, so sony drops out here, while its profile sony-v is
    // still listed above: the two tables are decoded independently.
    EXPECT_EQ(ids_of(cameras->get_vendors()), Ids{"arri"});
    const auto corrupt = cameras->get_by_id("arri-z", -1);
    ASSERT_FALSE(corrupt);
    EXPECT_EQ(corrupt.error().value(), 400);
    EXPECT_NE(corrupt.error().message().find("camera profile arri-z: "), std::string::npos)
        << corrupt.error().message();
    EXPECT_TRUE(cameras->get_by_id("arri-a", -1));
  }
}

// Opening a storage for writing repairs rows whose hash is 0, and lookup by id depends on that
// hash.
TEST(CameraProfileStorage, WritableStorageFillsMissingHashes) {
  CatalogueFixture fixture;
  fill_three_vendors(fixture);
  CatalogueFixture::execute(fixture.camera_db_path(),
                            "UPDATE profiles SET hash = 0 WHERE id IN ('arri-a', 'arri-z'); "
                            "UPDATE profiles SET db_version = 52 WHERE id = 'arri-z'");
  // This has to come before the writable storage is opened. A read-only storage cannot repair the
  // row, so arri-a is not found although it is in the table.
  EXPECT_FALSE(fixture.camera_storage()->get_by_id("arri-a", -1));

  const auto cameras = fixture.camera_storage(false);
  EXPECT_EQ(cameras->get_by_id("arri-a", -1).value().id, "arri-a");
  EXPECT_FALSE(cameras->get_by_id("arri-z", -1));  // written by a newer format: left alone
  EXPECT_EQ(CatalogueFixture::select(fixture.camera_db_path(),
                                     "SELECT hash FROM profiles WHERE id = 'arri-z'"),
            (Rows{{"0"}}));
}

// A profile's container path must lie inside the camera LUT folder or be empty. An empty path
// means not downloaded yet and remains listed, while a path leading elsewhere makes the profile
// count as not found in lists and direct lookups.
TEST(CameraProfileStorage, ContainersOutsideTheLutFolderAreMissing) {
  CatalogueFixture fixture;
  ProfileInfo inside = fixture.camera_profile("inside", "arri", "m1", "f1");
  ProfileInfo not_downloaded = fixture.camera_profile("not-downloaded", "arri", "m1", "f2");
  not_downloaded.local_path.clear();
  ProfileInfo outside = fixture.camera_profile("outside", "arri", "m1", "f3");
  // The path starts with the folder's own text and leaves it only through "..", so comparing
  // prefixes without resolving the path would accept it.
  outside.local_path = fixture.camera_luts_dir() + "/../film/1.mlut";
  fixture.add_camera(inside).add_camera(not_downloaded).add_camera(outside);
  fixture.set_camera_references(three_vendors());

  const auto cameras = fixture.camera_storage();
  EXPECT_EQ(ids_of(cameras->get_list("arri", "m1", -1)), (Ids{"inside", "not-downloaded"}));
  EXPECT_EQ(cameras->get_by_id("outside", -1).error().value(), 502);
  EXPECT_EQ(cameras->get_by_format_id("f3", -1).error().value(), 502);
}

// Pins the tables and indexes that opening an empty catalogue for writing creates. A change to a
// column's name, type, order or default shows up here.
TEST(CameraProfileStorage, SchemaAsDeclared) {
  CatalogueFixture fixture;
  fixture.camera_storage(false);
  const std::string db = fixture.camera_db_path();
  // The last value of each row is 1 when the column has no default and 0 when it has one. The
  // quotes around notnull are needed because NOTNULL is an SQLite keyword.
  EXPECT_EQ(CatalogueFixture::select(db, "SELECT name, type, \"notnull\", pk, dflt_value IS NULL "
                                         "FROM pragma_table_info('profiles')"),
            (Rows{{"id", "TEXT", "1", "1", "1"},
                  {"hash", "INTEGER", "1", "0", "0"},
                  {"caption", "TEXT", "1", "0", "1"},
                  {"is_published", "BOOLEAN", "1", "0", "0"},
                  {"is_video_enabled", "BOOLEAN", "1", "0", "0"},
                  {"is_photo_enabled", "BOOLEAN", "1", "0", "0"},
                  {"db_version", "INTEGER", "1", "0", "0"},
                  {"updated_at", "INTEGER", "1", "0", "0"},
                  {"vendor_id", "TEXT", "1", "0", "1"},
                  {"model_id", "TEXT", "1", "0", "1"},
                  {"format_id", "TEXT", "1", "0", "1"},
                  {"revision", "INTEGER", "1", "0", "1"},
                  {"data", "BLOB", "1", "0", "1"}}));
  EXPECT_EQ(CatalogueFixture::select(db, "SELECT name FROM pragma_table_info('models')"),
            (Rows{{"id"}, {"name"}, {"vendor_id"}, {"is_published"}, {"updated_at"}, {"data"}}));
  // The name pattern leaves out the indexes SQLite makes by itself for keys, whose names start
  // with sqlite_autoindex.
  EXPECT_EQ(CatalogueFixture::select(
                db, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx%' "
                    "ORDER BY name"),
            (Rows{{"idx_format_name"},
                  {"idx_format_vendor_id"},
                  {"idx_model_name"},
                  {"idx_model_vendor_id"},
                  {"idx_profile_caption"},
                  {"idx_profile_id"},
                  {"idx_profiles_table_hash"},
                  {"idx_vendor_name"}}));
}

// Opening a foreign file for writing must not throw; the problem is reported in the log, with a
// prefix that tells the camera storage from the film one.
TEST(ProfileStorages, SchemaFailureIsLoggedAsSuch) {
  struct Case {
    const char* name;
    std::string (CatalogueFixture::*db_path)() const;
    void (*open_writable)(const CatalogueFixture&);
    const char* line;
  };
  const Case cases[] = {
      {"camera", &CatalogueFixture::camera_db_path,
       [](const CatalogueFixture& f) { f.camera_storage(false); },
       " **** camera::ProfileStorage sync schema error: "},
      {"film", &CatalogueFixture::film_db_path,
       [](const CatalogueFixture& f) { f.film_storage(false); },
       " **** film::ProfileStorage sync schema error: "},
  };
  // A process-wide switch, reset at the end. The loop uses EXPECT and not ASSERT, since an ASSERT
  // would return from the test early and leave console logging on for later tests.
  log::use_console = true;
  for (const Case& c : cases) {
    CatalogueFixture fixture;
    // Written by some other program: a profiles table without the key column of ours.
    CatalogueFixture::execute((fixture.*c.db_path)(), "CREATE TABLE profiles (caption TEXT)");
    ::testing::internal::CaptureStderr();
    c.open_writable(fixture);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.line), std::string::npos) << c.name << ": " << log;
    EXPECT_NE(log.find("lacks its key column"), std::string::npos) << c.name << ": " << log;
  }
  log::use_console = false;
}

// Camera and film lookups return different record types; this brings both down to Error so they
// fit one table of cases. A lookup that succeeded yields a default Error.
template <typename Record>
Error error_of(const Expected<Record>& result) {
  return result ? Error() : result.error();
}

// Runs five lookups against two kinds of damage, ten fixtures in all. Each must report 400 with
// SQLite's own text and the path of the file, not the 502 that an absent file or profile gives.
TEST(ProfileStorages, FailuresNameTheCatalogueFile) {
  struct Case {
    const char* name;
    Error (*operation)(const CatalogueFixture&);
  };
  const Case cases[] = {
      {"camera by id",
       [](const CatalogueFixture& f) { return error_of(f.camera_storage()->get_by_id("a", -1)); }},
      {"camera by format",
       [](const CatalogueFixture& f) {
         return error_of(f.camera_storage()->get_by_format_id("f", -1));
       }},
      {"film by id",
       [](const CatalogueFixture& f) { return error_of(f.film_storage()->get_by_id("a", -1)); }},
      {"film by index",
       [](const CatalogueFixture& f) { return error_of(f.film_storage()->get_by_index(0, -1)); }},
      {"film assignment",
       [](const CatalogueFixture& f) { return error_of(f.film_storage()->get_for(1)); }},
  };
  struct Damage {
    const char* name;
    void (*apply)(const std::string& db_path);
    const char* failure;  // SQLite's own words
  };
  const Damage damages[] = {
      {"file without the tables",
       [](const std::string& db) {
         // The file is a valid database, so opening it succeeds and the failure comes only when
         // the query needs its table.
         CatalogueFixture::execute(db, "CREATE TABLE unrelated (x INTEGER)");
       },
       "no such table"},
      // Stands in for a file the user may not look at: it is there, but is no empty catalogue.
      {"file that cannot be looked at",
       [](const std::string& db) { std::filesystem::create_symlink(db, db); },
       "unable to open"},
  };
  for (const Damage& d : damages) {
    for (const Case& c : cases) {
      CatalogueFixture fixture;
      // Both catalogues are damaged because a case may read either one.
      for (const std::string& db : {fixture.camera_db_path(), fixture.film_db_path()}) d.apply(db);
      const Error error = c.operation(fixture);
      EXPECT_EQ(error.value(), 400) << d.name << ", " << c.name << ": " << error.message();
      EXPECT_NE(error.message().find(d.failure), std::string::npos) << d.name << ", " << c.name;
      // Either path is accepted, since the table of cases does not record which catalogue a lookup
      // reads.
      const bool names_file = error.message().find(fixture.camera_db_path()) != std::string::npos ||
                              error.message().find(fixture.film_db_path()) != std::string::npos;
      EXPECT_TRUE(names_file) << d.name << ", " << c.name << ": " << error.message();
    }
  }
}

}  // namespace
}  // namespace velumbra::platform::camera
