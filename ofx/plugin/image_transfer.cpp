#include "ofx/plugin/image_transfer.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/error.h"

namespace velumbra {

namespace {

constexpr const char* upload_function = "kernel_buffer_to_texture";
constexpr const char* download_function = "kernel_texture_to_buffer";

RowLayout checked_layout(size_t width, size_t height, ptrdiff_t row_bytes) {
  RowLayout layout{width, height, row_bytes};
  if (Error error = layout.check()) throw std::invalid_argument(error.message());
  return layout;
}

// The kernels step through the buffer in whole pixels, so a device buffer's rows must start on a
// pixel and run bottom up from the start of the buffer.
int device_pitch(const RowLayout& layout, const MemoryHolder& buffer) {
  const ptrdiff_t pitch = layout.pitch();
  if (pitch <= 0 || pitch % static_cast<ptrdiff_t>(RowLayout::pixel_bytes) != 0) {
    throw std::invalid_argument(error_string("Device image rows of %td bytes are not whole pixels stored bottom up",
                                             pitch));
  }
  if (buffer.get_length() < layout.span_bytes()) {
    throw std::invalid_argument(error_string("Device image buffer of %zu bytes is smaller than %zu x %zu pixels",
                                             buffer.get_length(), layout.width, layout.height));
  }
  return static_cast<int>(pitch / static_cast<ptrdiff_t>(RowLayout::pixel_bytes));
}

TextureDesc upload_desc(size_t width, size_t height) {
  TextureDesc desc;
  desc.width = width;
  desc.height = height;
  desc.depth = 1;
  desc.channels = 4;
  desc.pixel_format = PixelFormat::rgba32float;
  desc.type = TextureType::texture2D;
  desc.memory_flags = memory_read_write;
  return desc;
}

CommandEncoder::Size grid(const TextureHolder& texture) {
  return {texture.get_width(), texture.get_height(), texture.get_depth()};
}

}  // namespace

Rgba2Texture::Rgba2Texture(CommandQueue command_queue, const float* data, size_t width, size_t height,
                           bool device_buffers, bool wait, const std::string& library_path, ptrdiff_t row_bytes)
    : Function(command_queue, upload_function, wait, library_path) {
  set(data, width, height, device_buffers, row_bytes);
}

Rgba2Texture::Rgba2Texture(CommandQueue command_queue, bool wait, const std::string& library_path)
    : Rgba2Texture(command_queue, nullptr, 0, 0, false, wait, library_path) {}

void Rgba2Texture::set(const float* data, size_t width, size_t height, bool device_buffers, ptrdiff_t row_bytes) {
  width_ = width;
  height_ = height;
  device_buffers_ = device_buffers;
  if (!data || width == 0 || height == 0) return;
  const RowLayout layout = checked_layout(width, height, row_bytes);

  const TextureDesc desc = upload_desc(width, height);
  if (!texture_ || !(texture_->get_desc() == desc)) texture_ = TextureHolder::Make(get_command_queue(), desc);

  if (!device_buffers) {
    // CPU memory goes straight into the texture: one copy, with no staging buffer and no pass.
    // Padded or top-down rows are packed on the way, row by row inside the host's memory.
    const void* texels = data;
    std::vector<float> packed;
    if (!layout.is_packed()) {
      packed.resize(width * height * 4);
      const auto* base = reinterpret_cast<const unsigned char*>(data);
      for (size_t y = 0; y < height; ++y) {
        std::memcpy(packed.data() + y * width * 4, base + layout.row_offset(y), layout.packed_row_bytes());
      }
      texels = packed.data();
    }
    buffer_.reset();
    if (Error error = texture_->set_contents(texels, texture_->get_length())) {
      throw std::runtime_error(error.message());
    }
    return;
  }
  buffer_ = MemoryHolder::Make(get_command_queue(), static_cast<const void*>(data));
  const int pitch = device_pitch(layout, *buffer_);
  execute([&](CommandEncoder& encoder) {
    encoder.set(buffer_, 0);
    encoder.set(texture_, 1);
    encoder.set(pitch, 2);
    return grid(*texture_);
  });
}

Image2Texture::Image2Texture(CommandQueue command_queue, const Image& image, bool device_buffers, bool wait,
                             const std::string& library_path)
    : Rgba2Texture(command_queue, static_cast<const float*>(image.get_pixel_data()),
                   static_cast<size_t>(image.get_width()), static_cast<size_t>(image.get_height()), device_buffers,
                   wait, library_path, image.get_row_bytes()) {}

void Image2Texture::set(const Image& image, bool device_buffers) {
  Rgba2Texture::set(static_cast<const float*>(image.get_pixel_data()), static_cast<size_t>(image.get_width()),
                    static_cast<size_t>(image.get_height()), device_buffers, image.get_row_bytes());
}

RgbaFromTexture::RgbaFromTexture(CommandQueue command_queue, float* data,
                                 const std::shared_ptr<TextureHolder>& texture, bool device_buffers, bool wait,
                                 const std::string& library_path, ptrdiff_t row_bytes)
    : Function(command_queue, download_function, wait, library_path), device_buffers_(device_buffers) {
  if (!data || !texture) throw std::invalid_argument(error_string("Download without %s", data ? "texture" : "image"));
  const RowLayout layout = checked_layout(texture->get_width(), texture->get_height() * texture->get_depth(),
                                          row_bytes);
  if (device_buffers) {
    auto buffer = MemoryHolder::Make(get_command_queue(), static_cast<void*>(data));
    const int pitch = device_pitch(layout, *buffer);
    execute([&](CommandEncoder& encoder) {
      encoder.set(texture, 0);
      encoder.set(buffer, 1);
      encoder.set(pitch, 2);
      return grid(*texture);
    });
    return;
  }
  if (layout.is_packed()) {
    if (Error error = texture->get_contents(data, texture->get_length())) throw std::runtime_error(error.message());
    return;
  }
  std::vector<float> packed;
  if (Error error = texture->get_contents(packed)) throw std::runtime_error(error.message());
  auto* base = reinterpret_cast<unsigned char*>(data);
  for (size_t y = 0; y < layout.height; ++y) {
    std::memcpy(base + layout.row_offset(y), packed.data() + y * layout.width * 4, layout.packed_row_bytes());
  }
}

namespace {

float* checked_download_target(Image& image, const std::shared_ptr<TextureHolder>& texture) {
  if (texture && (texture->get_width() != static_cast<size_t>(image.get_width()) ||
                  texture->get_height() != static_cast<size_t>(image.get_height()) || texture->get_depth() != 1)) {
    throw std::invalid_argument(error_string("A texture of %zu x %zu pixels does not fit an image of %d x %d",
                                             texture->get_width(), texture->get_height(), image.get_width(),
                                             image.get_height()));
  }
  return static_cast<float*>(image.get_pixel_data());
}

}  // namespace

ImageFromTexture::ImageFromTexture(CommandQueue command_queue, Image& image,
                                   const std::shared_ptr<TextureHolder>& texture, bool device_buffers, bool wait,
                                   const std::string& library_path)
    : RgbaFromTexture(command_queue, checked_download_target(image, texture), texture, device_buffers, wait,
                      library_path, image.get_row_bytes()) {}

}  // namespace velumbra
