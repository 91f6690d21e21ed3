#pragma once
// The rows of the camera profile database: a few columns copied out of a record for searching,
// beside the record's MessagePack blob, from which alone readers rebuild the record.

#include <cstdint>
#include <string>
#include <vector>

#include "profiles/camera/catalogue.h"
#include "profiles/camera/profile_info.h"

namespace velumbra::platform::camera {

// The columns that vendors, models and formats share.
struct CatalogueTable {
  std::string id;
  std::string name;
  bool is_published = false;
  int64_t updated_at = -1;
  std::vector<uint8_t> data;
};

// Each setter takes id and name (and the vendor of a model or format) from the record, the clock
// as updated_at and the record's blob as data; is_published keeps its value.
struct VendorTable : CatalogueTable {
  void set_vendor(const velumbra::camera::Vendor& vendor);
};

struct ModelTable : CatalogueTable {
  std::string vendor_id;

  ModelTable() = default;
  explicit ModelTable(const velumbra::camera::Model& model) { set_model(model); }
  void set_model(const velumbra::camera::Model& model);
};

struct FormatTable : CatalogueTable {
  std::string vendor_id;

  FormatTable() = default;
  explicit FormatTable(const velumbra::camera::Format& format) { set_format(format); }
  void set_format(const velumbra::camera::Format& format);
};

struct ProfileTable {
  uint64_t hash = 0;  // string hash of id
  std::string id;
  int64_t updated_at = 0;
  std::string caption;
  std::string vendor_id;
  std::string model_id;
  std::string format_id;
  int32_t revision = 0;
  bool is_published = false;
  bool is_video_enabled = false;
  bool is_photo_enabled = false;
  int32_t db_version = 0;
  std::vector<uint8_t> data;

  ProfileTable() = default;
  explicit ProfileTable(const velumbra::camera::ProfileInfo& profile) { set_profile(profile); }
  // Copies the searchable fields (updated_at is the record's own, not the clock), stamps the
  // database version and encodes the record.
  void set_profile(const velumbra::camera::ProfileInfo& profile);
};

}  // namespace velumbra::platform::camera
