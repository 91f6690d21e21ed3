#pragma once
// Transfers between host images and GPU textures. With `device_buffers` the host renders with
// OpenCL and an image's data pointer is the host's cl_mem: the transfer wraps it and copies on the
// GPU, so no pixel crosses the CPU. Without, the data pointer is CPU memory: the upload writes it
// into the texture and the download reads the texture back, each one copy.
// Rows follow the host's row bytes; a layout that does not fit the host's buffer is refused before
// anything is read or written.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "gpu/function.h"
#include "gpu/memory.h"
#include "gpu/texture.h"
#include "ofx/plugin/image.h"
#include "ofx/plugin/row_layout.h"

namespace velumbra {

class Rgba2Texture : public Function {
 public:
  // Binds "kernel_buffer_to_texture" (throws std::runtime_error without queue or function), then
  // uploads `data` as set() does.
  Rgba2Texture(CommandQueue command_queue, const float* data, size_t width, size_t height, bool device_buffers,
               bool wait, const std::string& library_path, ptrdiff_t row_bytes = 0);
  Rgba2Texture(CommandQueue command_queue, bool wait, const std::string& library_path);

  // Uploads into the texture, reusing it when the size is unchanged. Null data or an empty size
  // uploads nothing (an earlier texture stays). Throws texture::memory_exception when the texture
  // cannot be made, std::invalid_argument for rows that do not fit, std::runtime_error for
  // buffers the GPU cannot make or bind.
  void set(const float* data, size_t width, size_t height, bool device_buffers, ptrdiff_t row_bytes = 0);

  virtual std::shared_ptr<TextureHolder> get_texture() const { return texture_; }

 private:
  size_t width_ = 0;
  size_t height_ = 0;
  std::shared_ptr<TextureHolder> texture_;
  std::shared_ptr<MemoryHolder> buffer_;
  bool device_buffers_ = false;
};

class Image2Texture : public Rgba2Texture {
 public:
  Image2Texture(CommandQueue command_queue, const Image& image, bool device_buffers, bool wait,
                const std::string& library_path);
  void set(const Image& image, bool device_buffers);
};

// Texels [x1, x2) x [y1, y2) of a texture, counted from its first texel.
struct TexelWindow {
  size_t x1 = 0;
  size_t y1 = 0;
  size_t x2 = 0;
  size_t y2 = 0;
};

// The whole transfer runs in the constructor; the object has no further use.
class RgbaFromTexture : public Function {
 public:
  // Writes the pixels of `window` (clipped to the texture; the whole texture when absent) and
  // nothing else. Throws std::invalid_argument for rows that do not fit, std::runtime_error when
  // the GPU or the read-back fails.
  RgbaFromTexture(CommandQueue command_queue, float* data, const std::shared_ptr<TextureHolder>& texture,
                  bool device_buffers, bool wait, const std::string& library_path, ptrdiff_t row_bytes = 0,
                  std::optional<TexelWindow> window = {});

 private:
  bool device_buffers_ = false;
};

class ImageFromTexture : public RgbaFromTexture {
 public:
  // Refuses (std::invalid_argument) a texture of another size than the image, so the download
  // never writes past the image. With a render window (in the image's pixel coordinates, as the
  // host gives it) only the pixels inside it are written.
  ImageFromTexture(CommandQueue command_queue, Image& image, const std::shared_ptr<TextureHolder>& texture,
                   bool device_buffers, bool wait, const std::string& library_path,
                   std::optional<OfxRectI> render_window = {});
};

}  // namespace velumbra
