#include "lut/container/camera_lut_xmp.h"

#include "lut/container/lut_container.h"

namespace velumbra {

namespace {

const lut_container::Format kFormat{"clut", "clut_", 1, false};

}  // namespace

const std::string CameraLutXmp::kAttributePrefix = "Xmp.Velumbra.clutAttributes.undo[1]/rdf:";

CameraLutXmp::CameraLutXmp(lut_container::Content content)
    : path(std::move(content.path)),
      cache_dir(std::move(content.cache_dir)),
      attributes(std::move(content.attributes)) {
  if (!content.payloads.empty()) clut = std::move(content.payloads.front());
}

Expected<CameraLutXmp> CameraLutXmp::from(Expected<lut_container::Content> content) {
  if (!content) return std::unexpected(content.error());
  return CameraLutXmp(std::move(*content));
}

Expected<CameraLutXmp> CameraLutXmp::Open(const std::string& path, const std::vector<uint8_t>& key,
                                          const std::string& cache_dir, bool no_cache) {
  return from(lut_container::open(kFormat, path, key, cache_dir, no_cache));
}

Expected<CameraLutXmp> CameraLutXmp::Open(const std::string& path) { return Open(path, {}, "", false); }

Expected<CameraLutXmp> CameraLutXmp::Open(const std::string& path, const std::vector<uint8_t>& key) {
  return Open(path, key, "", false);
}

Expected<CameraLutXmp> CameraLutXmp::Create(const std::string& xmp, const std::vector<uint8_t>& key) {
  return parse(xmp, key, "", "");
}

Expected<CameraLutXmp> CameraLutXmp::Create(const std::string& xmp) { return Create(xmp, {}); }

Expected<CameraLutXmp> CameraLutXmp::parse(const std::string& xmp, const std::vector<uint8_t>& key,
                                           const std::string& path, const std::string& cache_dir) {
  return from(lut_container::parse(kFormat, xmp, key, path, cache_dir));
}

std::unique_ptr<Exiv2::Value> CameraLutXmp::get_value(const std::string& name) const {
  return attributes.get(kAttributePrefix + name);
}

std::string CameraLutXmp::get_id() const {
  return attributes.text(kAttributePrefix + "nsid", get_vendor() + "-" + get_model() + "-" + get_format());
}

std::string CameraLutXmp::get_vendor() const { return attributes.text(kAttributePrefix + "nsvendor"); }
std::string CameraLutXmp::get_model() const { return attributes.text(kAttributePrefix + "nsmodel"); }
std::string CameraLutXmp::get_format() const { return attributes.text(kAttributePrefix + "nsformat"); }
std::string CameraLutXmp::get_caption() const { return attributes.text(kAttributePrefix + "nscaption"); }
std::string CameraLutXmp::get_description() const {
  return attributes.text(kAttributePrefix + "nsdescription");
}
std::string CameraLutXmp::get_tags() const { return attributes.text(kAttributePrefix + "nstags"); }
std::string CameraLutXmp::get_author() const { return attributes.text(kAttributePrefix + "nsauthor"); }
std::string CameraLutXmp::get_maintainer() const { return attributes.text(kAttributePrefix + "nsmaintainer"); }
int CameraLutXmp::get_revision() const { return attributes.integer(kAttributePrefix + "nsrevision", 0); }
int CameraLutXmp::get_order() const { return attributes.integer(kAttributePrefix + "nsorder", 0); }
time_t CameraLutXmp::get_datetime() const { return attributes.time(kAttributePrefix + "datetime"); }
bool CameraLutXmp::is_photo_enabled() const { return attributes.flag(kAttributePrefix + "nsisPhotoEnabled"); }
bool CameraLutXmp::is_video_enabled() const { return attributes.flag(kAttributePrefix + "nsisVideoEnabled"); }

const std::vector<std::string>& CameraLutXmp::get_key_list() const {
  static const std::vector<std::string> keys = {
      "nsrevision", "nsauthor", "nscaption",        "nsdescription",    "nsmaintainer", "nslutSize",
      "nsfilmType", "nslutType", "nstags",          "serial",           "datetime",     "nsorder",
      "nsisPhotoEnabled", "nsisVideoEnabled", "nsid", "nsvendor",     "nsmodel",      "nsformat"};
  return keys;
}

std::string CameraLutXmp::get_cache_path() const { return lut_container::cache_base(kFormat, cache_dir, path); }
std::string CameraLutXmp::get_cache_meta_path() const { return lut_container::meta_path(get_cache_path()); }
std::string CameraLutXmp::get_cache_clut_path() const {
  return lut_container::payload_path(kFormat, get_cache_path(), 0);
}

}  // namespace velumbra
