#pragma once
// A camera LUT read from its XMP container (.clut): descriptive attributes and one payload, the
// encoded image file of a square LUT, enciphered and written as base64. Opens are served from an
// on-disk cache in the caller's folder while the container file is unchanged.

#include <cstdint>
#include <string>
#include <vector>

#include "lut/container/xmp_container.h"

namespace velumbra {

// Open, Create, parse, get_value, the shared attributes and the cache paths come from
// lut_container::XmpContainer.
class CameraLutXmp : public lut_container::XmpContainer<CameraLutXmp> {
 public:
  // "Xmp.Velumbra.clutAttributes.undo[1]/rdf:"
  static const std::string kAttributePrefix;

  CameraLutXmp() = default;

  std::string get_id() const;  // "nsid", else vendor-model-format
  std::string get_vendor() const;
  std::string get_model() const;
  std::string get_format() const;
  int get_order() const;

  // The deciphered payload: the encoded image file of a square LUT; empty without key or payload.
  const std::vector<uint8_t>& get_clut() const { return clut; }
  const std::vector<std::string>& get_key_list() const;

  std::string get_cache_clut_path() const;

 private:
  friend class lut_container::XmpContainer<CameraLutXmp>;
  static const lut_container::Format kFormat;

  explicit CameraLutXmp(lut_container::Content content);

  std::vector<uint8_t> clut;
};

}  // namespace velumbra
