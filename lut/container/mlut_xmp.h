#pragma once
// A film profile read from its multi-LUT XMP container (.mlut): film attributes and up to three
// payloads, each the encoded image file of a square LUT. The payloads form one cipher stream, so
// they are deciphered in turn by one cipher; the cache keeps each in a file of its own.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/error.h"
#include "lut/container/exiv2.h"
#include "lut/container/xmp_attributes.h"

namespace velumbra {

namespace lut_container {
struct Content;
}

class MLutXmp {
 public:
  // "Xmp.Velumbra.mlutAttributes.undo[1]/rdf:"
  static const std::string kAttributePrefix;

  MLutXmp() = default;

  static Expected<MLutXmp> Open(const std::string& path, const std::vector<uint8_t>& key,
                                const std::string& cache_dir, bool no_cache);
  static Expected<MLutXmp> Open(const std::string& path);
  static Expected<MLutXmp> Open(const std::string& path, const std::vector<uint8_t>& key);
  static Expected<MLutXmp> Create(const std::string& xmp, const std::vector<uint8_t>& key);
  static Expected<MLutXmp> Create(const std::string& xmp);
  static Expected<MLutXmp> parse(const std::string& xmp, const std::vector<uint8_t>& key,
                                 const std::string& path, const std::string& cache_dir);

  std::unique_ptr<Exiv2::Value> get_value(const std::string& name) const;

  std::string get_id() const;    // "nsid", else the caption when not empty, else the name
  std::string get_name() const;  // the file name without folder and extension; "" from text
  std::string get_caption() const;
  std::string get_description() const;
  std::string get_tags() const;
  std::string get_author() const;
  std::string get_maintainer() const;
  int get_revision() const;
  int get_color_type() const;
  int get_film_type() const;
  int get_ISO_index() const;       // 100 when absent
  int get_expand_mode() const;     // 0 when absent
  float get_expand_impact() const; // 1.0 when absent
  time_t get_datetime() const;     // the time of the call when absent
  bool is_photo_enabled() const;
  bool is_video_enabled() const;

  // The deciphered payloads in data order, at most three; empty without key or payloads.
  const std::vector<std::vector<uint8_t>>& get_cluts() const { return cluts; }
  const std::vector<std::string>& get_key_list() const;
  const xmp::Attributes& get_attributes() const { return attributes; }
  const std::string& get_path() const { return path; }

  // "" when the container has no cache folder.
  std::string get_cache_path() const;
  std::string get_cache_meta_path() const;
  std::string get_cache_clut_path(int index) const;

 private:
  explicit MLutXmp(lut_container::Content content);
  static Expected<MLutXmp> from(Expected<lut_container::Content> content);

  std::string path;
  std::string cache_dir;
  xmp::Attributes attributes;
  std::vector<std::vector<uint8_t>> cluts;
};

}  // namespace velumbra
