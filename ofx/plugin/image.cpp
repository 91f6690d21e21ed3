/*
 * Holds a host image by shared pointer and copies its bounds and row bytes once, at construction;
 * without an image the sizes stay zero and the data pointer is null.
 */
#include "ofx/plugin/image.h"

namespace velumbra {

Image::Image(OFX::Image* image) : Image(std::shared_ptr<OFX::Image>(image)) {}

Image::Image(const std::shared_ptr<OFX::Image>& image) : image_(image) {
  if (!image_) return;
  bounds_ = image_->getBounds();
  width_ = bounds_.x2 - bounds_.x1;
  height_ = bounds_.y2 - bounds_.y1;
  row_bytes_ = image_->getRowBytes();
}

void* Image::get_pixel_data() { return image_ ? image_->getPixelData() : nullptr; }

const void* Image::get_pixel_data() const { return image_ ? image_->getPixelData() : nullptr; }

}  // namespace velumbra
