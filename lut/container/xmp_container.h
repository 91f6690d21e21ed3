#pragma once
// What a LUT container class of either kind offers alike: the Open, Create and parse entries over
// lut_container::open and parse, the descriptive attributes both kinds carry, and the cache paths.
// `Derived` names its lut_container::Format (kFormat) and attribute prefix (kAttributePrefix), and
// is made from the Content of an opened container; it befriends this class for both.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "lut/container/exiv2.h"
#include "lut/container/lut_container.h"
#include "lut/container/xmp_attributes.h"

namespace velumbra::lut_container {

template <typename Derived>
class XmpContainer {
 public:
  // With a key the payloads are deciphered; without one they stay base64 attributes. With a
  // cache_dir the cache is read (unless no_cache) and written.
  static Expected<Derived> Open(const std::string& path, const std::vector<uint8_t>& key,
                                const std::string& cache_dir, bool no_cache) {
    return from(open(Derived::kFormat, path, key, cache_dir, no_cache));
  }
  static Expected<Derived> Open(const std::string& path) { return Open(path, {}, "", false); }
  static Expected<Derived> Open(const std::string& path, const std::vector<uint8_t>& key) {
    return Open(path, key, "", false);
  }
  static Expected<Derived> Create(const std::string& xmp, const std::vector<uint8_t>& key) {
    return parse(xmp, key, "", "");
  }
  static Expected<Derived> Create(const std::string& xmp) { return Create(xmp, {}); }
  // `path` names the cache files and the messages.
  static Expected<Derived> parse(const std::string& xmp, const std::vector<uint8_t>& key, const std::string& path,
                                 const std::string& cache_dir) {
    return from(lut_container::parse(Derived::kFormat, xmp, key, path, cache_dir));
  }

  // A clone of the attribute `name` (a short name such as "nsid"), or null.
  std::unique_ptr<Exiv2::Value> get_value(const std::string& name) const {
    return attributes.get(Derived::kAttributePrefix + name);
  }

  std::string get_caption() const { return text("nscaption"); }
  std::string get_description() const { return text("nsdescription"); }
  std::string get_tags() const { return text("nstags"); }
  std::string get_author() const { return text("nsauthor"); }
  std::string get_maintainer() const { return text("nsmaintainer"); }
  int get_revision() const { return attributes.integer(Derived::kAttributePrefix + "nsrevision", 0); }
  time_t get_datetime() const { return attributes.time(Derived::kAttributePrefix + "datetime"); }  // now when absent
  bool is_photo_enabled() const { return attributes.flag(Derived::kAttributePrefix + "nsisPhotoEnabled"); }
  bool is_video_enabled() const { return attributes.flag(Derived::kAttributePrefix + "nsisVideoEnabled"); }

  const xmp::Attributes& get_attributes() const { return attributes; }
  const std::string& get_path() const { return path; }

  // "" when the container has no cache folder.
  std::string get_cache_path() const { return cache_base(Derived::kFormat, cache_dir, path); }
  std::string get_cache_meta_path() const { return meta_path(get_cache_path()); }

 protected:
  XmpContainer() = default;
  // Takes the path, the cache folder and the attributes; the payloads are the derived class's.
  explicit XmpContainer(Content& content)
      : path(std::move(content.path)),
        cache_dir(std::move(content.cache_dir)),
        attributes(std::move(content.attributes)) {}

  std::string text(const std::string& name, const std::string& fallback = "") const {
    return attributes.text(Derived::kAttributePrefix + name, fallback);
  }

  std::string path;
  std::string cache_dir;
  xmp::Attributes attributes;

 private:
  static Expected<Derived> from(Expected<Content> content) {
    if (!content) return std::unexpected(content.error());
    return Derived(std::move(*content));
  }
};

}  // namespace velumbra::lut_container
