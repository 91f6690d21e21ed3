#include "lut/container/camera_lut_xmp.h"

namespace velumbra {

const lut_container::Format CameraLutXmp::kFormat{"clut", "clut_", 1, false};

const std::string CameraLutXmp::kAttributePrefix = "Xmp.Velumbra.clutAttributes.undo[1]/rdf:";

CameraLutXmp::CameraLutXmp(lut_container::Content content) : XmpContainer(content) {
  if (!content.payloads.empty()) clut = std::move(content.payloads.front());
}

std::string CameraLutXmp::get_id() const { return text("nsid", get_vendor() + "-" + get_model() + "-" + get_format()); }

std::string CameraLutXmp::get_vendor() const { return text("nsvendor"); }
std::string CameraLutXmp::get_model() const { return text("nsmodel"); }
std::string CameraLutXmp::get_format() const { return text("nsformat"); }
int CameraLutXmp::get_order() const { return attributes.integer(kAttributePrefix + "nsorder", 0); }

const std::vector<std::string>& CameraLutXmp::get_key_list() const {
  static const std::vector<std::string> keys = {
      "nsrevision", "nsauthor", "nscaption",        "nsdescription",    "nsmaintainer", "nslutSize",
      "nsfilmType", "nslutType", "nstags",          "serial",           "datetime",     "nsorder",
      "nsisPhotoEnabled", "nsisVideoEnabled", "nsid", "nsvendor",     "nsmodel",      "nsformat"};
  return keys;
}

std::string CameraLutXmp::get_cache_clut_path() const {
  return lut_container::payload_path(kFormat, get_cache_path(), 0);
}

}  // namespace velumbra
