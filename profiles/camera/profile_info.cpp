/*
 * Converts a camera profile record to and from JSON through a single field table that both
 * directions walk. A member left out of the table would be neither read nor written and so be lost
 * on a round trip.
 */
#include "profiles/camera/profile_info.h"

#include "profiles/records/json_fields.h"

namespace velumbra::camera {

using nlohmann::json;
using network::Field;

namespace {

// Every key is optional, unlike the film record's; this is their reading order.
constexpr std::tuple kFields{
    Field{"id", &ProfileInfo::id},
    Field{"caption", &ProfileInfo::caption},
    Field{"description", &ProfileInfo::description},
    Field{"url", &ProfileInfo::url},
    Field{"revision", &ProfileInfo::revision},
    Field{"file_size", &ProfileInfo::file_size},
    Field{"updated_at", &ProfileInfo::updated_at},
    Field{"local_path", &ProfileInfo::local_path},
    Field{"is_photo_enabled", &ProfileInfo::is_photo_enabled},
    Field{"is_published", &ProfileInfo::is_published},
    Field{"is_video_enabled", &ProfileInfo::is_video_enabled},
    Field{"vendor_id", &ProfileInfo::vendor_id},
    Field{"model_id", &ProfileInfo::model_id},
    Field{"format_id", &ProfileInfo::format_id},
    Field{"author", &ProfileInfo::author},
    Field{"maintainer", &ProfileInfo::maintainer},
    Field{"tags", &ProfileInfo::tags},
};

}  // namespace

// The members already hold their default values when the body runs, and reading overwrites those
// whose keys are present.
ProfileInfo::ProfileInfo(const json& value) { network::read_fields(value, *this, kFields); }

// The table also names the members inherited from the shared profile record, so no separate
// base-class dump is needed.
void ProfileInfo::dump(json& value) const { network::write_fields(value, *this, kFields); }

}  // namespace velumbra::camera
