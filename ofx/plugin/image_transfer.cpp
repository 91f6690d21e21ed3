/*
 * Moves RGBA float pixels between host images and textures, by a kernel when the host's memory is
 * on the device and by a plain copy otherwise. Both directions check the row layout first, then
 * take the device path or the CPU path. The Image variants turn an image into pointer, size and
 * row bytes, and leave the work to the raw-pointer classes. An upload object keeps its texture for
 * the next set(), while a download is finished with its constructor.
 */
#include "ofx/plugin/image_transfer.h"

#include <algorithm>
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
  // The pitch arrives in bytes and leaves in pixels. With 16-byte pixels, 30720 bytes give 1920,
  // while 30728 are refused because the division would drop the rest and shift each following row.
  const ptrdiff_t pitch = layout.pitch();
  if (pitch <= 0 || pitch % static_cast<ptrdiff_t>(RowLayout::pixel_bytes) != 0) {
    throw std::invalid_argument(error_string("Device image rows of %td bytes are not whole pixels stored bottom up",
                                             pitch));
  }
  // Checked before the kernel is queued, since the kernel gets only a pitch and no buffer length.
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

// Intersects two windows. Without overlap the result is inverted, not empty: 10 to 20 against 0 to
// 8 gives 10 to 8, so callers must test x1 >= x2 before subtracting the unsigned edges.
TexelWindow clipped(const TexelWindow& window, const TexelWindow& bounds) {
  return {std::max(window.x1, bounds.x1), std::max(window.y1, bounds.y1), std::min(window.x2, bounds.x2),
          std::min(window.y2, bounds.y2)};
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

// Null data makes set() return early, so this only binds the kernel; get_texture() gives null
// until a later set() uploads something.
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
    // Source rows are found by byte offset, target rows by float index: at width 100, row 2 starts
    // at float 800.
    if (!layout.is_packed()) {
      packed.resize(width * height * 4);
      const auto* base = reinterpret_cast<const unsigned char*>(data);
      for (size_t y = 0; y < height; ++y) {
        std::memcpy(packed.data() + y * width * 4, base + layout.row_offset(y), layout.packed_row_bytes());
      }
      texels = packed.data();
    }
    // Drops the wrapper of an earlier device upload, which this path does not use.
    buffer_.reset();
    if (Error error = texture_->set_contents(texels, texture_->get_length())) {
      throw std::runtime_error(error.message());
    }
    return;
  }
  // Wrapped before the pitch is worked out, because device_pitch() compares the layout with the
  // buffer's length. As a member the wrapper outlives this call, until the next upload replaces
  // it.
  buffer_ = MemoryHolder::Make(get_command_queue(), static_cast<const void*>(data));
  const int pitch = device_pitch(layout, *buffer_);
  // The numbers are the kernel's argument positions and must match its signature; the returned
  // size is the grid it runs over, one item per texel.
  execute([&](CommandEncoder& encoder) {
    encoder.set(buffer_, 0);
    encoder.set(texture_, 1);
    encoder.set(pitch, 2);
    return grid(*texture_);
  });
}

// An empty image gives a null pointer and zero sizes, so the kernel is bound and nothing is
// uploaded.
Image2Texture::Image2Texture(CommandQueue command_queue, const Image& image, bool device_buffers, bool wait,
                             const std::string& library_path)
    : Rgba2Texture(command_queue, static_cast<const float*>(image.get_pixel_data()),
                   static_cast<size_t>(image.get_width()), static_cast<size_t>(image.get_height()), device_buffers,
                   wait, library_path, image.get_row_bytes()) {}

// Hides the base set() rather than overriding it, so a call through a Rgba2Texture reference takes
// the raw-pointer form.
void Image2Texture::set(const Image& image, bool device_buffers) {
  Rgba2Texture::set(static_cast<const float*>(image.get_pixel_data()), static_cast<size_t>(image.get_width()),
                    static_cast<size_t>(image.get_height()), device_buffers, image.get_row_bytes());
}

RgbaFromTexture::RgbaFromTexture(CommandQueue command_queue, float* data,
                                 const std::shared_ptr<TextureHolder>& texture, bool device_buffers, bool wait,
                                 const std::string& library_path, ptrdiff_t row_bytes,
                                 std::optional<TexelWindow> window)
    : Function(command_queue, download_function, wait, library_path), device_buffers_(device_buffers) {
  if (!data || !texture) throw std::invalid_argument(error_string("Download without %s", data ? "texture" : "image"));
  // Slices of a 3D texture count as rows stacked one after another: a 33 x 33 x 33 texture needs a
  // layout of 1089 rows.
  const RowLayout layout = checked_layout(texture->get_width(), texture->get_height() * texture->get_depth(),
                                          row_bytes);
  const TexelWindow whole{0, 0, texture->get_width(), layout.height};
  const TexelWindow w = window ? clipped(*window, whole) : whole;
  // Comes after the layout check, so rows that do not fit throw even when the window is empty.
  if (w.x1 >= w.x2 || w.y1 >= w.y2) return;
  const bool partial = w.x1 != 0 || w.y1 != 0 || w.x2 != whole.x2 || w.y2 != whole.y2;
  if (device_buffers) {
    auto buffer = MemoryHolder::Make(get_command_queue(), static_cast<void*>(data));
    const int pitch = device_pitch(layout, *buffer);
    // A window spans the slices of a 3D texture: only 2D images carry one.
    const size_t rows = texture->get_depth() == 1 ? w.y2 : texture->get_height();
    execute([&](CommandEncoder& encoder) {
      encoder.set(texture, 0);
      encoder.set(buffer, 1);
      encoder.set(pitch, 2);
      encoder.set(static_cast<int>(w.x1), 3);
      encoder.set(static_cast<int>(w.y1), 4);
      encoder.set(static_cast<int>(w.x2), 5);
      encoder.set(static_cast<int>(rows), 6);
      // The grid covers only the window, so its start goes along as arguments: columns 10 to 20
      // run 10 items wide with 10 as the offset.
      return CommandEncoder::Size{w.x2 - w.x1, rows - w.y1, texture->get_depth()};
    });
    return;
  }
  // Reading straight into the host's memory overwrites the full extent, so it is allowed only when
  // rows have no padding and the window leaves nothing out.
  if (layout.is_packed() && !partial) {
    if (Error error = texture->get_contents(data, texture->get_length())) throw std::runtime_error(error.message());
    return;
  }
  // The whole texture is read back even for a small window; the loop then copies only the window's
  // part of each row, leaving padding and outside pixels as they were.
  std::vector<float> packed;
  if (Error error = texture->get_contents(packed)) throw std::runtime_error(error.message());
  auto* base = reinterpret_cast<unsigned char*>(data);
  const size_t window_bytes = (w.x2 - w.x1) * RowLayout::pixel_bytes;
  for (size_t y = w.y1; y < w.y2; ++y) {
    // At texture width 100, row 3 and x1 = 10, the source starts at float (3 * 100 + 10) * 4 =
    // 1240.
    std::memcpy(base + layout.row_offset(y) + w.x1 * RowLayout::pixel_bytes, packed.data() + (y * layout.width + w.x1) * 4,
                window_bytes);
  }
}

namespace {

// Runs while the base's arguments are built, so a wrong size throws before any transfer starts. A
// null texture passes here and is refused by the base constructor.
float* checked_download_target(Image& image, const std::shared_ptr<TextureHolder>& texture) {
  if (texture && (texture->get_width() != static_cast<size_t>(image.get_width()) ||
                  texture->get_height() != static_cast<size_t>(image.get_height()) || texture->get_depth() != 1)) {
    throw std::invalid_argument(error_string("A texture of %zu x %zu pixels does not fit an image of %d x %d",
                                             texture->get_width(), texture->get_height(), image.get_width(),
                                             image.get_height()));
  }
  return static_cast<float*>(image.get_pixel_data());
}

// The render window in texels of the image, clipped to it (an empty window writes nothing).
std::optional<TexelWindow> image_window(const Image& image, std::optional<OfxRectI> render_window) {
  if (!render_window) return std::nullopt;
  const OfxRectI b = image.get_bounds();
  // Shifts a host coordinate to the image's origin and clamps it to the image. With bounds
  // starting at 100 and a width of 50, a window from 120 to 200 becomes 20 to 50; one that lies
  // wholly to the left becomes 0 to 0. Clamping before the cast keeps negative values out of
  // size_t.
  auto offset = [](int value, int origin, int size) {
    return static_cast<size_t>(std::clamp(value - origin, 0, std::max(size, 0)));
  };
  return TexelWindow{offset(render_window->x1, b.x1, image.get_width()), offset(render_window->y1, b.y1, image.get_height()),
                     offset(render_window->x2, b.x1, image.get_width()), offset(render_window->y2, b.y1, image.get_height())};
}

}  // namespace

ImageFromTexture::ImageFromTexture(CommandQueue command_queue, Image& image,
                                   const std::shared_ptr<TextureHolder>& texture, bool device_buffers, bool wait,
                                   const std::string& library_path, std::optional<OfxRectI> render_window)
    : RgbaFromTexture(command_queue, checked_download_target(image, texture), texture, device_buffers, wait,
                      library_path, image.get_row_bytes(), image_window(image, render_window)) {}

}  // namespace velumbra
