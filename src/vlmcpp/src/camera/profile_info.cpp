/*
 * Converts a profile's descriptive record to and from JSON, with the same keys in both directions.
 * A key absent from the input leaves its member at the initial value, and dump then writes that
 * value out, so a sparse object comes back with the full set of keys. A new member needs a line in
 * the constructor and one in dump, or it is lost on a round trip.
 */
#include "src/vlmcpp/src/camera/profile_info.h"

#include "src/vlmcpp/src/network/json_fields.h"

namespace velumbra::camera {

using nlohmann::json;
using network::read_optional;

ProfileInfo::ProfileInfo(const json& value) {
  read_optional(value, "id", id);
  read_optional(value, "caption", caption);
  read_optional(value, "description", description);
  read_optional(value, "url", url);
  read_optional(value, "revision", revision);
  read_optional(value, "file_size", file_size);
  read_optional(value, "updated_at", updated_at);
  read_optional(value, "local_path", local_path);
  read_optional(value, "is_photo_enabled", is_photo_enabled);
  read_optional(value, "is_published", is_published);
  read_optional(value, "is_video_enabled", is_video_enabled);
  read_optional(value, "vendor_id", vendor_id);
  read_optional(value, "model_id", model_id);
  read_optional(value, "format_id", format_id);
  read_optional(value, "author", author);
  read_optional(value, "maintainer", maintainer);
  read_optional(value, "tags", tags);
}

void ProfileInfo::dump(json& value) const {
  // Drops keys left by an earlier use of the same object, so that the result holds this record and
  // nothing else.
  value.clear();
  value["id"] = id;
  value["caption"] = caption;
  value["description"] = description;
  value["url"] = url;
  value["revision"] = revision;
  value["updated_at"] = updated_at;
  value["file_size"] = file_size;
  value["local_path"] = local_path;
  value["is_photo_enabled"] = is_photo_enabled;
  value["is_published"] = is_published;
  value["is_video_enabled"] = is_video_enabled;
  value["vendor_id"] = vendor_id;
  value["model_id"] = model_id;
  value["format_id"] = format_id;
  value["author"] = author;
  value["maintainer"] = maintainer;
  value["tags"] = tags;
}

}  // namespace velumbra::camera
