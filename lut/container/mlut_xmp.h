#pragma once
// A film profile read from its multi-LUT XMP container (.mlut): film attributes and up to three
// payloads, each the encoded image file of a square LUT. The payloads form one cipher stream, so
// they are deciphered in turn by one cipher; the cache keeps each in a file of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "lut/container/xmp_container.h"

namespace velumbra {

// Open, Create, parse, get_value, the shared attributes and the cache paths come from
// lut_container::XmpContainer.
class MLutXmp : public lut_container::XmpContainer<MLutXmp> {
 public:
  // "Xmp.Velumbra.mlutAttributes.undo[1]/rdf:"
  static const std::string kAttributePrefix;

  MLutXmp() = default;

  std::string get_id() const;    // "nsid", else the caption when not empty, else the name
  std::string get_name() const;  // the file name without folder and extension; "" from text
  int get_color_type() const;
  int get_film_type() const;
  int get_ISO_index() const;       // 100 when absent
  int get_expand_mode() const;     // 0 when absent
  float get_expand_impact() const; // 1.0 when absent

  // The deciphered payloads in data order, at most three; empty without key or payloads.
  const std::vector<std::vector<uint8_t>>& get_cluts() const { return cluts; }
  const std::vector<std::string>& get_key_list() const;

  std::string get_cache_clut_path(int index) const;

 private:
  friend class lut_container::XmpContainer<MLutXmp>;
  static const lut_container::Format kFormat;

  explicit MLutXmp(lut_container::Content content);

  std::vector<std::vector<uint8_t>> cluts;
};

}  // namespace velumbra
