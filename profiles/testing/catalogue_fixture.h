#pragma once
// Builds per-user storage directories with camera and film catalogues for tests, writing every
// row through the storages' own writers so the files look as this system writes them. Each
// fixture owns a fresh temporary directory (with its LUT folders) and removes it when destroyed.
//
//   velumbra::testing::CatalogueFixture fixture;
//   fixture.add_film(fixture.film_profile("kodak-vision3-250d", 2));
//   auto films = fixture.film_storage();  // read-only, as the plug-in opens it

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "profiles/camera/catalogue.h"
#include "profiles/camera/profile_info.h"
#include "profiles/camera/profile_storage.h"
#include "profiles/film/profile_info.h"
#include "profiles/film/profile_storage.h"

namespace velumbra::testing {

class CatalogueFixture {
 public:
  CatalogueFixture();
  // The same over a given folder, such as the per-user folder a plug-in under test opens: created
  // (mode 0700) with its LUT folders when missing, and removed when the fixture is destroyed.
  explicit CatalogueFixture(std::string dir);
  ~CatalogueFixture();
  CatalogueFixture(const CatalogueFixture&) = delete;
  CatalogueFixture& operator=(const CatalogueFixture&) = delete;

  // The storage directory, and its folders as the per-user container names them.
  const std::string& dir() const { return dir_; }
  std::string camera_luts_dir() const { return dir_ + "/LUTs/camera"; }
  std::string film_luts_dir() const { return dir_ + "/LUTs/film"; }
  std::string camera_db_path() const;
  std::string film_db_path() const;
  // Where the profile fetcher puts a profile's LUT container: <folder>/<string hash of id>.<ext>.
  std::string camera_lut_path(const std::string& id) const;
  std::string film_lut_path(const std::string& id) const;

  // A published, video-enabled record with caption "<id> caption", its container in the LUT
  // folder and no expand settings yet.
  velumbra::film::ProfileInfo film_profile(const std::string& id, int32_t revision = 1) const;
  velumbra::camera::ProfileInfo camera_profile(const std::string& id, const std::string& vendor_id,
                                               const std::string& model_id,
                                               const std::string& format_id) const;
  // A document with one vendor per entry of `vendor_ids`, one model "<vendor>-model" and one
  // format "<vendor>-format" each.
  static velumbra::camera::References references(std::initializer_list<std::string> vendor_ids);

  // Writes a stand-in LUT container, so the film catalogue check counts its profile as present.
  void write_lut(const std::string& path, std::string_view content = "lut") const;

  // Store records through a writable storage; the film container is written first when the
  // record names one. Throw std::runtime_error when the writer reports a failure.
  CatalogueFixture& add_film(const velumbra::film::ProfileInfo& profile, bool force = false);
  CatalogueFixture& add_camera(const velumbra::camera::ProfileInfo& profile);
  CatalogueFixture& set_camera_references(const velumbra::camera::References& references);

  // Stand-ins for other applications writing the files behind the storages' backs. Every
  // selected value comes back as text (NULL as "NULL").
  static void execute(const std::string& db_path, const std::string& sql);
  static std::vector<std::vector<std::string>> select(const std::string& db_path,
                                                      const std::string& sql);

  // New storages over the directory; read-only by default, as the plug-in opens them.
  std::unique_ptr<platform::film::ProfileStorage> film_storage(bool read_only = true) const;
  std::unique_ptr<platform::camera::ProfileStorage> camera_storage(bool read_only = true) const;

 private:
  platform::film::ProfileStorage& film_writer();
  platform::camera::ProfileStorage& camera_writer();

  std::string dir_;
  std::unique_ptr<platform::film::ProfileStorage> film_writer_;
  std::unique_ptr<platform::camera::ProfileStorage> camera_writer_;
};

}  // namespace velumbra::testing
