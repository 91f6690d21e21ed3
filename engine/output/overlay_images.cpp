/*
 * Decodes overlay images into textures and returns the stored texture on later lookups. The short
 * lookups fill in a default resolution or stream space and reach the item list, which picks an
 * image by resolution. The pointer and path lookups gather bytes, and all of them end in the
 * byte-vector lookup, which alone decodes and stores. Failures come back as an empty pointer, so a
 * caller must be able to go on without the image.
 */
#include "engine/output/overlay_images.h"

#include <exception>
#include <fstream>
#include <iterator>

#include "core/log.h"
#include "engine/output/legend_images.h"
#include "kernels/texture_input.h"

namespace velumbra::overlay {

// Both limits are exclusive and only the width counts: 1024 gives 1k, 1920 and 4096 give 4k, and a
// frame of 1000 x 5000 is still 1k.
Resolution resolution_from(const std::shared_ptr<TextureHolder>& texture) {
  if (!texture) return resolution_1k;
  const size_t width = texture->get_width();
  if (width > 4096) return resolution_8k;
  if (width > 1024) return resolution_4k;
  return resolution_1k;
}

image_cache::image_cache(size_t id) : id_(id) {}

std::shared_ptr<TextureHolder> image_cache::get(CommandQueue queue, Resolution resolution) const {
  _VLBR_StreamSpace_ space;
  // Of these fields only the type enters the cache key. The call below is virtual, so the derived
  // class chooses the image.
  space.type = 0;
  space.id = "rec_709_g22";
  space.name = "Rec.709";
  return get(queue, resolution, space);
}

std::shared_ptr<TextureHolder> image_cache::get(CommandQueue queue) const { return get(queue, resolution_1k); }

std::shared_ptr<TextureHolder> image_cache::get(CommandQueue queue, Resolution /*resolution*/,
                                                const std::vector<unsigned char>& bytes,
                                                const _VLBR_StreamSpace_& space) const {
  if (bytes.empty()) return nullptr;
  // Held through the decode, so two threads asking for the same image decode it once. Other
  // lookups in this cache wait meanwhile.
  std::lock_guard lock(mutex_);
  try {
    // The key owns a copy of the bytes and compares by content, so equal images at different
    // addresses match and the caller's buffer may go away.
    Key key{queue, space.type, bytes};
    if (const auto found = entries_.find(key); found != entries_.end()) return found->second->get_texture();
    auto input = std::make_shared<TextureInput>(queue);
    // The input is still local here, so a failed load drops it and leaves the map untouched.
    if (const Error error = input->load_from_image(bytes)) {
      log::printl(" **** overlay image %zu could not be decoded: %s", id_, error.message().c_str());
      return nullptr;
    }
    return entries_.emplace(std::move(key), std::move(input)).first->second->get_texture();
  } catch (const std::exception& e) {
    // Only exceptions derived from std::exception become an empty result; others reach the caller,
    // with the mutex released by the guard.
    log::printl(" **** overlay image %zu: %s", id_, e.what());
    return nullptr;
  }
}

std::shared_ptr<TextureHolder> image_cache::get(CommandQueue queue, Resolution resolution, const unsigned char* data,
                                                size_t size, const _VLBR_StreamSpace_& space) const {
  // Checked before the vector is built from the pointer range. A size of 0 gives an empty vector,
  // which the next lookup answers with an empty pointer.
  if (!data) return nullptr;
  return get(queue, resolution, std::vector<unsigned char>(data, data + size), space);
}

std::shared_ptr<TextureHolder> image_cache::get(CommandQueue queue, Resolution resolution, const std::string& path,
                                                const _VLBR_StreamSpace_& space) const {
  // The file is read on each call, before the cache is asked and without the mutex. A file that
  // has changed therefore gets a new entry, and the old one stays until clear().
  std::vector<unsigned char> bytes;
  try {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      log::printl(" **** overlay image %zu could not be opened: %s", id_, path.c_str());
      return nullptr;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  } catch (const std::exception& e) {  // the stream library reports a folder by throwing
    log::printl(" **** overlay image %zu could not be read from %s: %s", id_, path.c_str(), e.what());
    return nullptr;
  }
  return get(queue, resolution, bytes, space);
}

void image_cache::clear() const {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

// The qualified call hands the item's pointer and size to the base class, which does the caching.
std::shared_ptr<TextureHolder> item_list_cache::get(CommandQueue queue, Resolution resolution,
                                                    const _VLBR_StreamSpace_& space) const {
  for (const ItemInfo& item : items_) {
    if (item.resolution == resolution) return image_cache::get(queue, resolution, item.data, item.size, space);
  }
  return nullptr;
}

namespace {

const std::vector<ItemInfo>& gradient_items() {
  // The caches keep a reference to this list, so it must outlive them. It is built inside the
  // first cache's constructor, hence destroyed after a static cache. Building it on first call
  // also avoids depending on the initialisation order of the image pointers.
  static const std::vector<ItemInfo> items = {
      {resolution_1k, "falsecolor_gradient_1k", velumbra_falsecolor_gradient_1K, velumbra_falsecolor_gradient_1K_len},
      {resolution_4k, "falsecolor_gradient_4k", velumbra_falsecolor_gradient_4K, velumbra_falsecolor_gradient_4K_len},
      {resolution_8k, "falsecolor_gradient_8k", velumbra_falsecolor_gradient_8K, velumbra_falsecolor_gradient_8K_len},
  };
  return items;
}

const std::vector<ItemInfo>& scale_items() {
  static const std::vector<ItemInfo> items = {
      {resolution_1k, "falsecolor_scale_1k", velumbra_falsecolor_scale_1K, velumbra_falsecolor_scale_1K_len},
      {resolution_4k, "falsecolor_scale_4k", velumbra_falsecolor_scale_4K, velumbra_falsecolor_scale_4K_len},
      {resolution_8k, "falsecolor_scale_8k", velumbra_falsecolor_scale_8K, velumbra_falsecolor_scale_8K_len},
  };
  return items;
}

}  // namespace

false_color_gradient_image::false_color_gradient_image() : item_list_cache(3, gradient_items()) {}

const false_color_gradient_image& false_color_gradient_image::shared() {
  static const false_color_gradient_image cache;
  return cache;
}

false_color_scale_image::false_color_scale_image() : item_list_cache(2, scale_items()) {}

// A function-local static is initialised once even when several threads arrive together.
const false_color_scale_image& false_color_scale_image::shared() {
  static const false_color_scale_image cache;
  return cache;
}

// Reaches the two shared caches only; a cache object made elsewhere keeps its entries.
void clear_caches() {
  false_color_gradient_image::shared().clear();
  false_color_scale_image::shared().clear();
}

}  // namespace velumbra::overlay
