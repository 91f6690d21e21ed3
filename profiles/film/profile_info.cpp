#include "profiles/film/profile_info.h"

#include <string>

#include "profiles/records/json_fields.h"

namespace velumbra::film {

using nlohmann::json;
using network::read_optional;
using network::read_required;

ProfileInfo::ProfileInfo(const json& value) { parse(value); }

void ProfileInfo::parse(const json& value) {
  read_required(value, "id", id);
  read_required(value, "author", author);
  read_required(value, "caption", caption);
  read_required(value, "maintainer", maintainer);
  read_required(value, "revision", revision);
  read_required(value, "url", url);
  read_required(value, "file_size", file_size);

  read_optional(value, "download_count", download_count);
  if (value.contains("exports")) {
    const json& counters = value.at("exports");
    read_required(counters, "count", exports.count);
    read_required(counters, "files", exports.files);
  }
  read_optional(value, "updated_at", updated_at);

  read_required(value, "datetime", datetime);

  read_optional(value, "description", description);
  read_optional(value, "tags", tags);
  local_path.clear();
  read_optional(value, "local_path", local_path);

  read_optional(value, "is_published", is_published);
  read_optional(value, "is_photo_enabled", is_photo_enabled);
  read_optional(value, "is_video_enabled", is_video_enabled);

  read_optional(value, "ISO_index", ISO_index);
  read_optional(value, "expand_mode", expand_mode);
  read_optional(value, "expand_impact", expand_impact);
  int32_t type = static_cast<int32_t>(color_type);
  read_optional(value, "color_type", type);
  color_type = static_cast<ColorType>(type);
  type = static_cast<int32_t>(film_type);
  read_optional(value, "film_type", type);
  film_type = static_cast<FilmType>(type);
}

void ProfileInfo::dump(json& value) const {
  value.clear();
  value["id"] = id;
  value["url"] = url;
  value["file_size"] = file_size;
  value["revision"] = revision;
  value["updated_at"] = updated_at;
  value["local_path"] = local_path;
  value["caption"] = caption;
  value["description"] = description;
  value["author"] = author;
  value["maintainer"] = maintainer;
  value["tags"] = tags;
  value["is_published"] = is_published;
  value["is_photo_enabled"] = is_photo_enabled;
  value["is_video_enabled"] = is_video_enabled;
  value["download_count"] = download_count;
  value["exports"] = json{{"count", exports.count}, {"files", exports.files}};
  value["datetime"] = datetime;
  value["ISO_index"] = ISO_index;
  value["expand_mode"] = expand_mode;
  value["expand_impact"] = static_cast<double>(expand_impact);
  value["color_type"] = static_cast<int32_t>(color_type);
  value["film_type"] = static_cast<int32_t>(film_type);
}

std::string ProfileInfo::dump() const {
  using std::to_string;
  // std::to_string of a double is printf's "%f": fixed notation with six decimals.
  return "id               : " + id + "\n" +
         "revision         : " + to_string(revision) + "\n" +
         "url              : " + url + "\n" +
         "caption          : " + caption + "\n" +
         "local_path       : " + local_path + "\n" +
         "ISO_index        : " + to_string(ISO_index) + "\n" +
         "expand_mode      : " + to_string(expand_mode) + "\n" +
         "expand_impact    : " + to_string(static_cast<double>(expand_impact)) + "\n" +
         "file_size        : " + to_string(file_size) + "\n" +
         "is_video_enabled : " + (is_video_enabled ? "1" : "0") + "\n" +
         "is_photo_enabled : " + (is_photo_enabled ? "1" : "0") + "\n" +
         "color_type       : " + to_string(static_cast<int32_t>(color_type)) + "\n" +
         "film_type        : " + to_string(static_cast<int32_t>(film_type)) + "\n" +
         "developing count : " + to_string(exports.count) + "\n" +
         "developing files : " + to_string(exports.files) + "\n";
}

}  // namespace velumbra::film
