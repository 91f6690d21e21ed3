#include "lut/container/mlut_xmp.h"

#include "core/file.h"
#include "lut/container/lut_container.h"

namespace velumbra {

namespace {

const lut_container::Format kFormat{"mlut", "mlut_", lut_container::kMaxPayloads, true};

}  // namespace

const std::string MLutXmp::kAttributePrefix = "Xmp.Velumbra.mlutAttributes.undo[1]/rdf:";

MLutXmp::MLutXmp(lut_container::Content content)
    : path(std::move(content.path)),
      cache_dir(std::move(content.cache_dir)),
      attributes(std::move(content.attributes)),
      cluts(std::move(content.payloads)) {}

Expected<MLutXmp> MLutXmp::from(Expected<lut_container::Content> content) {
  if (!content) return std::unexpected(content.error());
  return MLutXmp(std::move(*content));
}

Expected<MLutXmp> MLutXmp::Open(const std::string& path, const std::vector<uint8_t>& key,
                                const std::string& cache_dir, bool no_cache) {
  return from(lut_container::open(kFormat, path, key, cache_dir, no_cache));
}

Expected<MLutXmp> MLutXmp::Open(const std::string& path) { return Open(path, {}, "", false); }

Expected<MLutXmp> MLutXmp::Open(const std::string& path, const std::vector<uint8_t>& key) {
  return Open(path, key, "", false);
}

Expected<MLutXmp> MLutXmp::Create(const std::string& xmp, const std::vector<uint8_t>& key) {
  return parse(xmp, key, "", "");
}

Expected<MLutXmp> MLutXmp::Create(const std::string& xmp) { return Create(xmp, {}); }

Expected<MLutXmp> MLutXmp::parse(const std::string& xmp, const std::vector<uint8_t>& key,
                                 const std::string& path, const std::string& cache_dir) {
  return from(lut_container::parse(kFormat, xmp, key, path, cache_dir));
}

std::unique_ptr<Exiv2::Value> MLutXmp::get_value(const std::string& name) const {
  return attributes.get(kAttributePrefix + name);
}

std::string MLutXmp::get_id() const {
  if (auto id = get_value("nsid")) return id->toString();
  std::string caption = get_caption();
  return caption.empty() ? get_name() : caption;
}

std::string MLutXmp::get_name() const { return file::deleting_extension(file::last_component(path)); }

std::string MLutXmp::get_caption() const { return attributes.text(kAttributePrefix + "nscaption"); }
std::string MLutXmp::get_description() const { return attributes.text(kAttributePrefix + "nsdescription"); }
std::string MLutXmp::get_tags() const { return attributes.text(kAttributePrefix + "nstags"); }
std::string MLutXmp::get_author() const { return attributes.text(kAttributePrefix + "nsauthor"); }
std::string MLutXmp::get_maintainer() const { return attributes.text(kAttributePrefix + "nsmaintainer"); }
int MLutXmp::get_revision() const { return attributes.integer(kAttributePrefix + "nsrevision", 0); }
int MLutXmp::get_color_type() const { return attributes.integer(kAttributePrefix + "nscolorType", 0); }
int MLutXmp::get_film_type() const { return attributes.integer(kAttributePrefix + "nsfilmType", 0); }
int MLutXmp::get_ISO_index() const { return attributes.integer(kAttributePrefix + "nsISOIndex", 100); }
int MLutXmp::get_expand_mode() const { return attributes.integer(kAttributePrefix + "nsexpandBlendingMode", 0); }
float MLutXmp::get_expand_impact() const { return attributes.real(kAttributePrefix + "nsexpandImpact", 1.0f); }
time_t MLutXmp::get_datetime() const { return attributes.time(kAttributePrefix + "datetime"); }
bool MLutXmp::is_photo_enabled() const { return attributes.flag(kAttributePrefix + "nsisPhotoEnabled"); }
bool MLutXmp::is_video_enabled() const { return attributes.flag(kAttributePrefix + "nsisVideoEnabled"); }

const std::vector<std::string>& MLutXmp::get_key_list() const {
  static const std::vector<std::string> keys = {
      "nsid",           "nscaption",  "nsdescription", "nsrevision",       "nscolorType",
      "nsISOIndex",     "nsexpandBlendingMode",         "nsexpandImpact",   "nsauthor",
      "nsmaintainer",   "nslutSize",  "nsfilmType",    "nslutType",        "nsisPhotoEnabled",
      "nsisVideoEnabled", "nstags",   "serial",        "datetime"};
  return keys;
}

std::string MLutXmp::get_cache_path() const { return lut_container::cache_base(kFormat, cache_dir, path); }
std::string MLutXmp::get_cache_meta_path() const { return lut_container::meta_path(get_cache_path()); }
std::string MLutXmp::get_cache_clut_path(int index) const {
  const std::string base = get_cache_path();
  return base.empty() ? "" : base + ".clut" + std::to_string(index);
}

}  // namespace velumbra
