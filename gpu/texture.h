#pragma once
// GPU textures: their description, the holder that owns one, and the exception that reports a
// texture allocation failure to the render path.
//
// On the OpenCL back end a texture is one buffer: a 16-byte header {uint width, height, depth,
// format} followed by the texels, row-major (rows of `width`, slices of `height` rows).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/error.h"
#include "gpu/command_queue.h"

namespace velumbra {

class TextureHolder;

enum class PixelFormat : int32_t {
  rgba16float = 0,
  rgba32float = 1,  // the only format the system makes
  rgba8uint = 2,
  rgba16uint = 3,
  rgba32uint = 4,
};

enum class TextureType : int32_t { texture1D = 0, texture2D = 1, texture3D = 2 };

// Bit set; every texture the system makes has bit 0 (shader read and write).
using MemoryFlags = uint32_t;
inline constexpr MemoryFlags memory_read_write = 1;

// Bytes per channel of a pixel format; 1 for a value outside the table.
size_t bytes_per_channel(PixelFormat format);

struct TextureDesc {
  size_t width = 0;
  size_t height = 1;
  size_t depth = 1;
  size_t channels = 4;
  PixelFormat pixel_format = PixelFormat::rgba32float;
  TextureType type = TextureType::texture2D;
  MemoryFlags memory_flags = memory_read_write;
  std::string label;  // diagnostics only: not part of equality or hash

  // The description of every texture the system makes: RGBA 32-bit float, memory flags 1, the
  // type following from the sizes (1D when depth < 2 and height = 1, 3D when depth >= 2).
  static TextureDesc rgba32float(size_t width, size_t height = 1, size_t depth = 1);

  // depth*10^10 + width*10^7 + height*10^4 + type*1000 + format*100 + flags*10 + channels,
  // wrapping: decimal place values that keep small descriptions apart.
  size_t get_hash() const;
  // width x height x depth x channels x bytes per channel.
  size_t get_length() const;

  bool operator==(const TextureDesc& other) const;

  // TextureHolder::Make(command_queue, *this, data).
  std::shared_ptr<TextureHolder> make(CommandQueue command_queue, const float* data = nullptr) const;
};

namespace texture {

// The only exception TextureHolder::Make lets out: the render path catches it to report a GPU
// memory shortage to the host.
class memory_exception : public std::exception {
 public:
  explicit memory_exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// The 1 x 1 texture of (1, 1, 1, 1) that passes bind where an optional texture (a mask) is
// absent. One per OpenCL context, made on first use and kept for the process; shared, so never
// write to it. Throws memory_exception.
std::shared_ptr<TextureHolder> ones(CommandQueue command_queue);

// Drops the cached textures of ones (they are made again on next use).
void clear_ones();

}  // namespace texture

class TextureHolder : public std::enable_shared_from_this<TextureHolder> {
 public:
  // Makes the texture on the queue's device; uploads `data` when it is not null (it must hold
  // width x height x depth x channels values). Throws only texture::memory_exception, after one
  // log line.
  static std::shared_ptr<TextureHolder> Make(CommandQueue command_queue, const TextureDesc& desc,
                                             const float* data = nullptr);
  // The same, checking first that `data` holds the description's texels; a short span throws
  // std::invalid_argument (a caller's fault, not a memory shortage).
  static std::shared_ptr<TextureHolder> Make(CommandQueue command_queue, const TextureDesc& desc,
                                             std::span<const float> data);

  virtual ~TextureHolder() = default;

  // The back-end handle: the texture's `cl_mem`.
  virtual const void* get_memory() const = 0;
  virtual void* get_memory() = 0;

  // Reads the texels back (blocking; waits for the work queued before it on an in-order queue).
  // The vector is resized to get_length() / 4 floats. Errors: 300 for a format other than
  // rgba32float, 503 when the buffer is smaller than get_length(); the buffer is then untouched.
  virtual Error get_contents(std::vector<float>& buffer) const = 0;
  virtual Error get_contents(void* buffer, size_t length) const = 0;
  // Writes get_length() bytes of `data` over the texels (blocking, in queue order; `data` may be
  // freed when it returns): one copy, where a staging buffer and a pass would make two. Error 503
  // when `length` is shorter, the texture then untouched. A back end without it says 300.
  virtual Error set_contents(const void* data, size_t length);

  virtual size_t get_width() const = 0;
  virtual size_t get_height() const = 0;
  virtual size_t get_depth() const = 0;
  virtual size_t get_channels() const = 0;
  virtual size_t get_length() const = 0;
  virtual PixelFormat get_pixel_format() const = 0;
  virtual TextureType get_type() const = 0;
  virtual TextureDesc get_desc() const = 0;
};

}  // namespace velumbra
