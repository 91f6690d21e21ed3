#pragma once
// One image fetched from the host, given back to the host when the last copy goes.

#include <cstddef>
#include <memory>

#include "ofx/support/clip.h"

namespace velumbra {

class Image {
 public:
  // Takes ownership; a null pointer gives an empty wrapper (the host had no image).
  explicit Image(OFX::Image* image);
  explicit Image(const std::shared_ptr<OFX::Image>& image);
  Image(const Image&) = default;

  // The host's data pointer (CPU memory, or a cl_mem in OpenCL renders); null without image.
  void* get_pixel_data();
  const void* get_pixel_data() const;
  bool empty() const { return !image_; }
  OFX::Image* host_image() const { return image_.get(); }

  OfxRectI get_bounds() const { return bounds_; }
  int get_width() const { return width_; }
  int get_height() const { return height_; }
  // Bytes from one row to the next as the host gives them (negative: rows stored top down).
  ptrdiff_t get_row_bytes() const { return row_bytes_; }

 private:
  std::shared_ptr<OFX::Image> image_;
  OfxRectI bounds_{0, 0, 0, 0};
  int width_ = 0;
  int height_ = 0;
  ptrdiff_t row_bytes_ = 0;
};

}  // namespace velumbra
