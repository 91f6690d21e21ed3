#pragma once
// A camera LUT read from its XMP container (.clut): descriptive attributes and one payload, the
// encoded image file of a square LUT, enciphered and written as base64. Opens are served from an
// on-disk cache in the caller's folder while the container file is unchanged.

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

class CameraLutXmp {
 public:
  // "Xmp.Velumbra.clutAttributes.undo[1]/rdf:"
  static const std::string kAttributePrefix;

  CameraLutXmp() = default;

  // With a key the payload is deciphered; without one it stays a base64 attribute. With a
  // cache_dir the cache is read (unless no_cache) and written.
  static Expected<CameraLutXmp> Open(const std::string& path, const std::vector<uint8_t>& key,
                                     const std::string& cache_dir, bool no_cache);
  static Expected<CameraLutXmp> Open(const std::string& path);
  static Expected<CameraLutXmp> Open(const std::string& path, const std::vector<uint8_t>& key);
  static Expected<CameraLutXmp> Create(const std::string& xmp, const std::vector<uint8_t>& key);
  static Expected<CameraLutXmp> Create(const std::string& xmp);
  // `path` names the cache files and the messages.
  static Expected<CameraLutXmp> parse(const std::string& xmp, const std::vector<uint8_t>& key,
                                      const std::string& path, const std::string& cache_dir);

  // A clone of the attribute `name` (a short name such as "nsid"), or null.
  std::unique_ptr<Exiv2::Value> get_value(const std::string& name) const;

  std::string get_id() const;  // "nsid", else vendor-model-format
  std::string get_vendor() const;
  std::string get_model() const;
  std::string get_format() const;
  std::string get_caption() const;
  std::string get_description() const;
  std::string get_tags() const;
  std::string get_author() const;
  std::string get_maintainer() const;
  int get_revision() const;
  int get_order() const;
  time_t get_datetime() const;  // the time of the call when absent
  bool is_photo_enabled() const;
  bool is_video_enabled() const;

  // The deciphered payload: the encoded image file of a square LUT; empty without key or payload.
  const std::vector<uint8_t>& get_clut() const { return clut; }
  const std::vector<std::string>& get_key_list() const;
  const xmp::Attributes& get_attributes() const { return attributes; }
  const std::string& get_path() const { return path; }

  // "" when the container has no cache folder.
  std::string get_cache_path() const;
  std::string get_cache_meta_path() const;
  std::string get_cache_clut_path() const;

 private:
  explicit CameraLutXmp(lut_container::Content content);
  static Expected<CameraLutXmp> from(Expected<lut_container::Content> content);

  std::string path;
  std::string cache_dir;
  xmp::Attributes attributes;
  std::vector<uint8_t> clut;
};

}  // namespace velumbra
