/*
 * Describes textures by size and format, and turns a description into a texture on the OpenCL
 * device. TextureDesc::make and the span overload of TextureHolder::Make both end in the pointer
 * overload, which builds an opencl::TextureHolder and reports a failure there as
 * texture::memory_exception. texture::ones takes the same path but keeps its result in a
 * process-wide cache, one entry per context, whose map is touched only under the cache's mutex.
 */
#include "gpu/texture.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "core/log.h"
#include "gpu/opencl/texture_holder.h"

namespace velumbra {

size_t bytes_per_channel(PixelFormat format) {
  switch (format) {
    case PixelFormat::rgba16float: return 2;
    case PixelFormat::rgba32float: return 4;
    case PixelFormat::rgba8uint: return 1;
    case PixelFormat::rgba16uint: return 2;
    case PixelFormat::rgba32uint: return 4;
  }
  return 1;
}

TextureDesc TextureDesc::rgba32float(size_t width, size_t height, size_t depth) {
  TextureDesc desc;
  desc.width = width;
  desc.height = height;
  desc.depth = depth;
  desc.type = depth >= 2 ? TextureType::texture3D : height == 1 ? TextureType::texture1D : TextureType::texture2D;
  return desc;
}

// Equal hashes do not prove equal descriptions, since a height or width of 1000 or more runs into
// the next place: 1920 x 1080 and 1919 x 2080 both give 29,210,801,114. operator== has to settle a
// match.
size_t TextureDesc::get_hash() const {
  // Unsigned arithmetic: wraps instead of overflowing.
  return depth * 10'000'000'000ull + width * 10'000'000ull + height * 10'000ull +
         static_cast<size_t>(type) * 1'000ull + static_cast<size_t>(pixel_format) * 100ull +
         static_cast<size_t>(memory_flags) * 10ull + channels;
}

size_t TextureDesc::get_length() const { return width * height * depth * channels * bytes_per_channel(pixel_format); }

// A field added to get_hash() has to be compared here too, or two descriptions that count as equal
// could hash apart.
bool TextureDesc::operator==(const TextureDesc& other) const {
  return width == other.width && height == other.height && depth == other.depth && channels == other.channels &&
         pixel_format == other.pixel_format && type == other.type && memory_flags == other.memory_flags;
}

std::shared_ptr<TextureHolder> TextureDesc::make(CommandQueue command_queue, const float* data) const {
  return TextureHolder::Make(command_queue, *this, data);
}

namespace texture {

namespace {

struct OnesCache {
  struct Entry {
    opencl::ContextHandle context;  // keeps the key's address from being reused
    std::shared_ptr<TextureHolder> texture;
  };
  std::mutex mutex;
  std::map<cl_context, Entry> entries;
};

OnesCache& ones_cache() {
  static OnesCache cache;
  return cache;
}

}  // namespace

// Textures already handed out stay valid, because each caller's shared_ptr keeps its own alive.
void clear_ones() {
  OnesCache& cache = ones_cache();
  std::lock_guard lock(cache.mutex);
  cache.entries.clear();
}

std::shared_ptr<TextureHolder> ones(CommandQueue command_queue) {
  OnesCache& cache = ones_cache();
  opencl::Context context(command_queue);
  std::lock_guard lock(cache.mutex);
  // operator[] adds an empty entry for a new context. If Make throws, that entry stays without a
  // texture and the next call tries again. The lock is held throughout, so two threads cannot both
  // make the texture.
  OnesCache::Entry& entry = cache.entries[context.get_context()];
  if (!entry.texture) {
    const float one[4] = {1, 1, 1, 1};
    TextureDesc desc = TextureDesc::rgba32float(1, 1);
    desc.label = "ones";
    entry.texture = TextureHolder::Make(command_queue, desc, one);
    entry.context = opencl::ContextHandle::retain(context.get_context());
  }
  return entry.texture;
}

}  // namespace texture

Error TextureHolder::set_contents(const void* /*data*/, size_t /*length*/) {
  return Error(CommonError::not_supported_format, "This texture cannot be written from the host");
}

std::shared_ptr<TextureHolder> TextureHolder::Make(CommandQueue command_queue, const TextureDesc& desc,
                                                   const float* data) {
  // memory_exception derives from std::exception and not from std::runtime_error, so without its
  // own clause it would fall to catch (...) and lose its message.
  try {
    return std::make_shared<opencl::TextureHolder>(command_queue, desc, data);
  } catch (const texture::memory_exception& e) {
    log::error(true, "TextureHolder::Make: memory error: %s", e.what());
    throw;
  } catch (const std::runtime_error& e) {
    log::error(true, "TextureHolder::Make: %s", e.what());
    throw texture::memory_exception(e.what());
  } catch (...) {
    log::error(true, "TextureHolder::Make: unknown error");
    throw texture::memory_exception("Texture GPU memory allocation error");
  }
}

std::shared_ptr<TextureHolder> TextureHolder::Make(CommandQueue command_queue, const TextureDesc& desc,
                                                   std::span<const float> data) {
  // Bytes to floats: a 2 x 2 rgba32float texture needs 64 / 4 = 16. A longer span passes the
  // check.
  const size_t needed = desc.get_length() / sizeof(float);
  if (data.size() < needed) {
    throw std::invalid_argument(error_string("Texture %s data holds %zu floats, the %zux%zux%zu texture needs %zu",
                                             desc.label.c_str(), data.size(), desc.width, desc.height, desc.depth,
                                             needed));
  }
  return Make(command_queue, desc, data.data());
}

}  // namespace velumbra
