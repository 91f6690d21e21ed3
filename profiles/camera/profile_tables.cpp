#include "profiles/camera/profile_tables.h"

#include <ctime>

#include "core/string_hash.h"
#include "profiles/records/message_pack.h"
#include "profiles/storage/database_version.h"

namespace velumbra::platform::camera {

namespace {

template <typename Record>
std::vector<uint8_t> blob_of(const Record& record) {
  nlohmann::json value;
  record.dump(value);
  return network::to_message_pack(value);
}

template <typename Record>
void fill(CatalogueTable& row, const Record& record) {
  row.id = record.id;
  row.name = record.name;
  row.updated_at = std::time(nullptr);
  row.data = blob_of(record);
}

}  // namespace

void VendorTable::set_vendor(const velumbra::camera::Vendor& vendor) { fill(*this, vendor); }

void ModelTable::set_model(const velumbra::camera::Model& model) {
  fill(*this, model);
  vendor_id = model.vendor_id;
}

void FormatTable::set_format(const velumbra::camera::Format& format) {
  fill(*this, format);
  vendor_id = format.vendor_id;
}

void ProfileTable::set_profile(const velumbra::camera::ProfileInfo& profile) {
  id = profile.id;
  hash = string_hash(id);
  caption = profile.caption;
  vendor_id = profile.vendor_id;
  model_id = profile.model_id;
  format_id = profile.format_id;
  updated_at = profile.updated_at;
  revision = profile.revision;
  is_published = profile.is_published;
  is_video_enabled = profile.is_video_enabled;
  is_photo_enabled = profile.is_photo_enabled;
  db_version = storage::kDatabaseVersion;
  data = blob_of(profile);
}

}  // namespace velumbra::platform::camera
