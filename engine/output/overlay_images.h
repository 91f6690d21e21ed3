#pragma once
// Overlay images compiled into the plug-in (the false-colour legend) and the process-wide caches
// that decode them into textures once per command queue and stream-space type.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "gpu/command_queue.h"
#include "gpu/texture.h"
#include "lut/stream_space.h"

namespace velumbra {

class TextureInput;

namespace overlay {

// The frame-size class an overlay image is made for: images named 1k, 4k and 8k.
enum Resolution : int32_t { resolution_1k = 0, resolution_4k = 1, resolution_8k = 2 };

// 2 above 4096 texels wide, 1 above 1024, else 0; 0 without a texture.
Resolution resolution_from(const std::shared_ptr<TextureHolder>& texture);

// One compiled-in image file.
struct ItemInfo {
  Resolution resolution;
  std::string name;
  const unsigned char* data;
  size_t size;
};

// Decoded overlay textures, kept until unload. Entries are keyed by the queue, the stream-space
// type and the image bytes themselves, so resolutions that carry the same file share one texture
// (a 3840 x 2160 image is 127 MiB on the device). Every lookup, decode included, holds the cache's
// mutex. A lookup that fails (bytes that do not decode, an unreadable file, a standard exception)
// gives an empty pointer and caches nothing, so the next lookup tries again.
class image_cache {
 public:
  explicit image_cache(size_t id);
  image_cache(const image_cache&) = delete;
  image_cache& operator=(const image_cache&) = delete;

  // The images this cache serves.
  virtual const std::vector<ItemInfo>& available() const = 0;
  virtual std::shared_ptr<TextureHolder> get(CommandQueue queue, Resolution resolution,
                                             const _VLBR_StreamSpace_& space) const = 0;
  // The default stream space (Rec.709).
  virtual std::shared_ptr<TextureHolder> get(CommandQueue queue, Resolution resolution) const;
  // Resolution 0.
  virtual std::shared_ptr<TextureHolder> get(CommandQueue queue) const;

  std::shared_ptr<TextureHolder> get(CommandQueue queue, Resolution resolution, const std::vector<unsigned char>& bytes,
                                     const _VLBR_StreamSpace_& space) const;
  // Empty for null data.
  std::shared_ptr<TextureHolder> get(CommandQueue queue, Resolution resolution, const unsigned char* data, size_t size,
                                     const _VLBR_StreamSpace_& space) const;
  // Reads the image file at `path`; empty when it cannot be read.
  std::shared_ptr<TextureHolder> get(CommandQueue queue, Resolution resolution, const std::string& path,
                                     const _VLBR_StreamSpace_& space) const;

  size_t id() const { return id_; }
  // Forgets every decoded texture; passes that hold one keep it until they are done.
  void clear() const;

 protected:
  ~image_cache() = default;

 private:
  using Key = std::tuple<CommandQueue, int32_t, std::vector<unsigned char>>;
  mutable std::map<Key, std::shared_ptr<TextureInput>> entries_;
  mutable std::mutex mutex_;
  size_t id_;
};

// A cache over a fixed list of compiled-in images: a lookup takes the first item of the asked
// resolution (empty when there is none).
class item_list_cache : public image_cache {
 public:
  item_list_cache(size_t id, const std::vector<ItemInfo>& items) : image_cache(id), items_(items) {}

  const std::vector<ItemInfo>& available() const override { return items_; }
  using image_cache::get;
  std::shared_ptr<TextureHolder> get(CommandQueue queue, Resolution resolution,
                                     const _VLBR_StreamSpace_& space) const override;

 private:
  const std::vector<ItemInfo>& items_;
};

// The legend's grey ramp, drawn under the zone mapping (id 3).
class false_color_gradient_image final : public item_list_cache {
 public:
  false_color_gradient_image();
  // The process-wide cache, made on first use.
  static const false_color_gradient_image& shared();
};

// The legend's labelled scale, drawn over the zone mapping (id 2).
class false_color_scale_image final : public item_list_cache {
 public:
  false_color_scale_image();
  static const false_color_scale_image& shared();
};

// Empties the process-wide legend caches, for a host that asks for memory back or unloads the
// plug-in: their textures (127 MiB each per queue) are the largest thing the engine keeps, and a
// queue released at unload must not leave its textures behind for a new queue at the same address.
// The next false-colour frame decodes them again.
void clear_caches();

}  // namespace overlay
}  // namespace velumbra
