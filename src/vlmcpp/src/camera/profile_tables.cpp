/*
 * Fills database rows from camera records. Each setter copies some members into columns of their
 * own and packs the whole record, through its dump, into the MessagePack blob in data. Members
 * without a column, such as a model's formats or a profile's tags, are kept in the blob alone.
 */
#include "src/vlmcpp/src/camera/profile_tables.h"

#include <ctime>

#include "core/string_hash.h"
#include "src/vlmcpp/src/network/message_pack.h"
#include "src/vlmcpp/src/storage/database_version.h"

namespace velumbra::platform::camera {

namespace {

template <typename Record>
std::vector<uint8_t> blob_of(const Record& record) {
  nlohmann::json value;
  record.dump(value);
  return network::to_message_pack(value);
}

}  // namespace

void VendorTable::set_vendor(const velumbra::camera::Vendor& vendor) {
  id = vendor.id;
  name = vendor.name;
  updated_at = std::time(nullptr);
  data = blob_of(vendor);
}

void ModelTable::set_model(const velumbra::camera::Model& model) {
  id = model.id;
  name = model.name;
  vendor_id = model.vendor_id;
  updated_at = std::time(nullptr);
  data = blob_of(model);
}

void FormatTable::set_format(const velumbra::camera::Format& format) {
  id = format.id;
  name = format.name;
  vendor_id = format.vendor_id;
  updated_at = std::time(nullptr);
  data = blob_of(format);
}

void ProfileTable::set_profile(const velumbra::camera::ProfileInfo& profile) {
  id = profile.id;
  // Hashes the id column just assigned, so this line has to stay below that assignment.
  hash = string_hash(id);
  caption = profile.caption;
  vendor_id = profile.vendor_id;
  model_id = profile.model_id;
  format_id = profile.format_id;
  // The profile brings its own update time, unlike the vendor, model and format rows, which take
  // the clock's time when they are filled.
  updated_at = profile.updated_at;
  revision = profile.revision;
  is_published = profile.is_published;
  is_video_enabled = profile.is_video_enabled;
  is_photo_enabled = profile.is_photo_enabled;
  db_version = storage::kDatabaseVersion;
  data = blob_of(profile);
}

}  // namespace velumbra::platform::camera
