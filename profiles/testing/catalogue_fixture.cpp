/*
 * Gives catalogue tests a storage directory of their own, with LUT folders, sample records and
 * both databases in it. Profiles are added through writable storages that are built on first use
 * and kept until the fixture ends, while raw SQL and further storages work on the same files. The
 * adding calls return the fixture for chaining and throw when a storage reports an error.
 */
#include "profiles/testing/catalogue_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "core/string_hash.h"

namespace velumbra::testing {

namespace fs = std::filesystem;

namespace {

std::string temporary_dir() {
  // mkdtemp replaces the X characters in place, so the returned string names the directory it
  // created.
  std::string pattern = (fs::temp_directory_path() / "velumbra-catalogue-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot create a temporary storage directory from " + pattern);
  }
  return pattern;
}

}  // namespace

CatalogueFixture::CatalogueFixture() : CatalogueFixture(temporary_dir()) {}

// A directory passed in is handed over: it is created when missing, and the destructor deletes it
// with everything in it.
CatalogueFixture::CatalogueFixture(std::string dir) : dir_(std::move(dir)) {
  fs::create_directories(dir_);
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::replace);
  // Creating the cache folders also creates the LUT folders above them, which write_lut relies on
  // because a file stream makes no directories.
  for (const std::string& folder : {camera_luts_dir() + "/cache", film_luts_dir() + "/cache"}) {
    fs::create_directories(folder);
  }
}

CatalogueFixture::~CatalogueFixture() {
  // The storages go first, so neither is still alive when its directory is removed.
  film_writer_.reset();
  camera_writer_.reset();
  // A failed removal is ignored, because an exception must not leave a destructor.
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

std::string CatalogueFixture::camera_db_path() const {
  return dir_ + "/" + platform::camera::ProfileStorage::kFileName;
}

std::string CatalogueFixture::film_db_path() const {
  return dir_ + "/" + platform::film::ProfileStorage::kFileName;
}

std::string CatalogueFixture::camera_lut_path(const std::string& id) const {
  // The file name is the id's hash in decimal, so characters of the id such as a slash never reach
  // the path.
  return camera_luts_dir() + "/" + std::to_string(string_hash(id)) + ".clut";
}

std::string CatalogueFixture::film_lut_path(const std::string& id) const {
  return film_luts_dir() + "/" + std::to_string(string_hash(id)) + ".mlut";
}

// Only names a container path; the file itself appears when add_film or write_lut writes it. The
// record is published because the choice list leaves unpublished profiles out.
velumbra::film::ProfileInfo CatalogueFixture::film_profile(const std::string& id,
                                                           int32_t revision) const {
  velumbra::film::ProfileInfo profile;
  profile.id = id;
  profile.revision = revision;
  profile.caption = id + " caption";
  profile.url = "https://profiles.invalid/" + id;
  profile.local_path = film_lut_path(id);
  profile.is_published = true;
  return profile;
}

velumbra::camera::ProfileInfo CatalogueFixture::camera_profile(const std::string& id,
                                                               const std::string& vendor_id,
                                                               const std::string& model_id,
                                                               const std::string& format_id) const {
  velumbra::camera::ProfileInfo profile;
  profile.id = id;
  profile.caption = id + " caption";
  profile.local_path = camera_lut_path(id);
  profile.is_published = true;
  profile.vendor_id = vendor_id;
  profile.model_id = model_id;
  profile.format_id = format_id;
  return profile;
}

// Each vendor gets one model and one format, linked by ids: "v1" yields "v1-model" and
// "v1-format", both with vendor id "v1", and the model lists that format.
velumbra::camera::References CatalogueFixture::references(
    std::initializer_list<std::string> vendor_ids) {
  velumbra::camera::References document;
  for (const std::string& vendor_id : vendor_ids) {
    velumbra::camera::Vendor vendor;
    vendor.id = vendor_id;
    vendor.name = vendor_id + " name";
    document.camera_vendors.push_back(vendor);
    velumbra::camera::Model model;
    model.id = vendor_id + "-model";
    model.name = model.id + " name";
    model.vendor_id = vendor_id;
    model.formats = {vendor_id + "-format"};
    document.camera_models.push_back(model);
    velumbra::camera::Format format;
    format.id = vendor_id + "-format";
    format.name = format.id + " name";
    format.vendor_id = vendor_id;
    document.camera_formats.push_back(format);
  }
  return document;
}

void CatalogueFixture::write_lut(const std::string& path, std::string_view content) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
  // A stream that failed to open stays failed through the write, so this check reports a missing
  // folder too.
  if (!file) throw std::runtime_error("cannot write the LUT container " + path);
}

platform::film::ProfileStorage& CatalogueFixture::film_writer() {
  // Constructing a writable storage already brings the file up to the schema, so a test that needs
  // its own starting file must lay it down with execute before the first add.
  if (!film_writer_) film_writer_ = film_storage(false);
  return *film_writer_;
}

platform::camera::ProfileStorage& CatalogueFixture::camera_writer() {
  if (!camera_writer_) camera_writer_ = camera_storage(false);
  return *camera_writer_;
}

namespace {

void require(const Error& error, const std::string& what) {
  if (error) throw std::runtime_error(what + " failed: " + error.message());
}

}  // namespace

CatalogueFixture& CatalogueFixture::add_film(const velumbra::film::ProfileInfo& profile,
                                             bool force) {
  // The container is written before the record, so a later catalogue check finds it readable and
  // keeps the row actual. Each add overwrites the file, so special content has to be written
  // afterwards.
  if (!profile.local_path.empty()) write_lut(profile.local_path);
  require(film_writer().add(profile, force), "adding film profile " + profile.id);
  return *this;
}

// Unlike add_film, this writes no container; a test that needs one calls write_lut itself.
CatalogueFixture& CatalogueFixture::add_camera(const velumbra::camera::ProfileInfo& profile) {
  require(camera_writer().add(profile, false), "adding camera profile " + profile.id);
  return *this;
}

CatalogueFixture& CatalogueFixture::set_camera_references(
    const velumbra::camera::References& references) {
  require(camera_writer().update_references(references), "replacing the camera references");
  return *this;
}

void CatalogueFixture::execute(const std::string& db_path, const std::string& sql) {
  // May create the file, so a test can build a database by hand before any storage has opened it.
  SQLite::Database db(db_path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  db.exec(sql);
}

std::vector<std::vector<std::string>> CatalogueFixture::select(const std::string& db_path,
                                                               const std::string& sql) {
  // Opened read-only, so a missing database raises an exception instead of leaving an empty file
  // behind.
  SQLite::Database db(db_path, SQLite::OPEN_READONLY);
  SQLite::Statement query(db, sql);
  std::vector<std::vector<std::string>> rows;
  while (query.executeStep()) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int i = 0; i < query.getColumnCount(); ++i) {
      const SQLite::Column column = query.getColumn(i);
      // A text cell holding the word NULL looks the same as a real NULL in the result.
      row.push_back(column.isNull() ? "NULL" : column.getString());
    }
  }
  return rows;
}

// Each call builds a separate storage owned by the caller. It sees what film_writer has committed,
// since every operation opens the file anew.
std::unique_ptr<platform::film::ProfileStorage> CatalogueFixture::film_storage(
    bool read_only) const {
  return std::make_unique<platform::film::ProfileStorage>(dir_, read_only);
}

std::unique_ptr<platform::camera::ProfileStorage> CatalogueFixture::camera_storage(
    bool read_only) const {
  return std::make_unique<platform::camera::ProfileStorage>(dir_, read_only);
}

}  // namespace velumbra::testing
