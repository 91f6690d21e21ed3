#include "lut/container/mlut_xmp.h"

#include "core/file.h"

namespace velumbra {

const lut_container::Format MLutXmp::kFormat{"mlut", "mlut_", lut_container::kMaxPayloads, true};

const std::string MLutXmp::kAttributePrefix = "Xmp.Velumbra.mlutAttributes.undo[1]/rdf:";

MLutXmp::MLutXmp(lut_container::Content content) : XmpContainer(content), cluts(std::move(content.payloads)) {}

std::string MLutXmp::get_id() const {
  if (auto id = get_value("nsid")) return id->toString();
  std::string caption = get_caption();
  return caption.empty() ? get_name() : caption;
}

std::string MLutXmp::get_name() const { return file::deleting_extension(file::last_component(path)); }

int MLutXmp::get_color_type() const { return attributes.integer(kAttributePrefix + "nscolorType", 0); }
int MLutXmp::get_film_type() const { return attributes.integer(kAttributePrefix + "nsfilmType", 0); }
int MLutXmp::get_ISO_index() const { return attributes.integer(kAttributePrefix + "nsISOIndex", 100); }
int MLutXmp::get_expand_mode() const { return attributes.integer(kAttributePrefix + "nsexpandBlendingMode", 0); }
float MLutXmp::get_expand_impact() const { return attributes.real(kAttributePrefix + "nsexpandImpact", 1.0f); }

const std::vector<std::string>& MLutXmp::get_key_list() const {
  static const std::vector<std::string> keys = {
      "nsid",           "nscaption",  "nsdescription", "nsrevision",       "nscolorType",
      "nsISOIndex",     "nsexpandBlendingMode",         "nsexpandImpact",   "nsauthor",
      "nsmaintainer",   "nslutSize",  "nsfilmType",    "nslutType",        "nsisPhotoEnabled",
      "nsisVideoEnabled", "nstags",   "serial",        "datetime"};
  return keys;
}

std::string MLutXmp::get_cache_clut_path(int index) const {
  const std::string base = get_cache_path();
  return base.empty() ? "" : base + ".clut" + std::to_string(index);
}

}  // namespace velumbra
