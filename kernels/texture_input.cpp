/*
 * Turns an encoded image or a raw array of RGBA floats into a texture on a command queue. The
 * public methods forward to an implementation object, handing it the loader's shape check for that
 * one call. Images are decoded, scaled to float and widened to RGBA, then join the raw path, which
 * runs the check and creates the texture. Load failures come back as an Error, which the stream
 * operator turns into an exception.
 */
#include "kernels/texture_input.h"

#include <ios>
#include <iterator>
#include <limits>
#include <optional>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "gpu/command.h"

namespace velumbra {
namespace impl {

class TextureInput : public Command {
 public:
  explicit TextureInput(CommandQueue command_queue) : Command(command_queue, true) {}

  const std::shared_ptr<TextureHolder>& texture() const { return texture_; }

  // The size getters dereference the texture, so a load must have succeeded before they are
  // called.
  size_t get_width() const { return texture_->get_width(); }
  size_t get_height() const { return texture_->get_height(); }
  size_t get_depth() const { return texture_->get_depth(); }
  size_t get_channels() const { return texture_->get_channels(); }
  size_t get_length() const { return texture_->get_length(); }

  using ShapeCheck = std::function<Error(size_t width, size_t height, size_t depth)>;

  Error load_from_image(const std::vector<uint8_t>& buffer, const ShapeCheck& check);
  Error load_from_data(const float* buffer, size_t width, size_t height, size_t depth, const ShapeCheck& check);

 private:
  // Null until a load succeeds. It is assigned only once creation has returned, so a refused or
  // failed load leaves the earlier texture in place.
  std::shared_ptr<TextureHolder> texture_;
};

namespace {

struct DepthScale {
  double scale;
  double maximum;  // the depth's largest value, what an added alpha channel holds before scaling
};

// The scale to float of each decoded depth; none for depths that are refused.
std::optional<DepthScale> depth_scale(int depth) {
  switch (depth) {
    // Unsigned integers are divided by the number of their values, not by their maximum, so full
    // 8-bit white becomes 255 / 256 = 0.99609375 rather than 1. Float depths pass unscaled.
    case CV_8U: return DepthScale{1.0 / 256.0, 255.0};
    case CV_8S: return DepthScale{1.0 / 256.0, 127.0};
    case CV_16U: return DepthScale{1.0 / 65536.0, 65535.0};
    case CV_32S: return DepthScale{1.0 / 16777216.0, 2147483647.0};
    case CV_32F:
    case CV_64F:
    case CV_16F: return DepthScale{1.0, 1.0};
    default: return std::nullopt;  // CV_16S
  }
}

}  // namespace

Error TextureInput::load_from_image(const std::vector<uint8_t>& buffer, const ShapeCheck& check) {
  try {
    // IMREAD_UNCHANGED keeps the stored depth and any alpha channel, which the scale and
    // conversion code below are chosen from.
    cv::Mat image = cv::imdecode(buffer, cv::IMREAD_UNCHANGED);
    if (image.empty()) return Error(CommonError::exception, "Image could not be decoded: unknown or damaged image data");
    const auto scale = depth_scale(image.depth());
    if (!scale) return Error(CommonError::not_supported_format, error_string("Image pixel depth is not supported"));
    const int channels = image.channels();
    if (channels != 1 && channels != 3 && channels != 4)
      return Error(CommonError::not_supported_format, error_string("Image channels depth is not supported"));

    // Float first: OpenCV's colour conversion takes only 8-bit, 16-bit and float images.
    cv::Mat pixels;
    image.convertTo(pixels, CV_MAKETYPE(CV_32F, channels), scale->scale, 0.0);
    // OpenCV decodes colour in BGR order, so both colour cases also swap red and blue.
    const int code = channels == 1 ? cv::COLOR_GRAY2RGBA : channels == 3 ? cv::COLOR_BGR2RGBA : cv::COLOR_BGRA2RGBA;
    cv::cvtColor(pixels, pixels, code);
    if (channels != 4) {
      // The conversion of a float image adds alpha 1; an integer depth's maximum scales below it.
      cv::Mat alpha(pixels.size(), CV_32F, cv::Scalar(scale->maximum * scale->scale));
      // The pair {0, 3} copies the single alpha plane into channel 3. An 8-bit RGB image thus gets
      // alpha 255 / 256, the same as an opaque 8-bit RGBA image after scaling.
      cv::mixChannels(&alpha, 1, &pixels, 1, std::vector<int>{0, 3}.data(), 1);
    }
    // The raw path takes a bare pointer with no row stride, so the rows must lie back to back.
    if (!pixels.isContinuous()) pixels = pixels.clone();
    return load_from_data(pixels.ptr<float>(), size_t(pixels.cols), size_t(pixels.rows), 1, check);
  } catch (const std::exception& e) {
    return Error(CommonError::exception, e.what());
  }
}

Error TextureInput::load_from_data(const float* buffer, size_t width, size_t height, size_t depth,
                                   const ShapeCheck& check) {
  if (!buffer) return Error(CommonError::exception, error_string("Texture data is missing (null buffer)"));
  // Runs before the texture is created, and outside the try: an exception thrown by the check
  // reaches the caller of a raw load, while an image load catches it and returns an Error.
  if (Error refused = check(width, height, depth)) return refused;
  try {
    // 3D when depth >= 2, else 1D when height is 1, else 2D.
    texture_ = TextureHolder::Make(get_command_queue(), TextureDesc::rgba32float(width, height, depth), buffer);
    return Error();
  } catch (const std::exception& e) {
    return Error(CommonError::exception, e.what());
  }
}

}  // namespace impl

TextureInput::TextureInput(CommandQueue command_queue) : impl_(std::make_shared<impl::TextureInput>(command_queue)) {}

const std::shared_ptr<TextureHolder>& TextureInput::get_texture() { return impl_->texture(); }
const std::shared_ptr<TextureHolder>& TextureInput::get_texture() const { return impl_->texture(); }

Error TextureInput::check_shape(size_t, size_t, size_t) const { return Error(); }

// For one call only: the implementation is shared by copies of a loader, so it keeps no pointer
// to any of them.
std::function<Error(size_t, size_t, size_t)> TextureInput::shape_check() const {
  // Captures the loader by plain pointer, so the function must not outlive it.
  return [this](size_t width, size_t height, size_t depth) { return check_shape(width, height, depth); };
}

Error TextureInput::load_from_image(const std::vector<uint8_t>& buffer) {
  return impl_->load_from_image(buffer, shape_check());
}

Error TextureInput::load_from_image(const uint8_t* buffer, size_t length) {
  // A null buffer of length 0 passes as an empty vector and comes back as a decoding Error.
  if (!buffer && length != 0) return Error(CommonError::exception, error_string("Image data is missing (null buffer)"));
  return impl_->load_from_image(std::vector<uint8_t>(buffer, buffer + length), shape_check());
}

Error TextureInput::load_from_data(const std::vector<float>& buffer, size_t width, size_t height, size_t depth) {
  // width x height x depth x 4 without wrapping, so a huge size cannot pass the check by overflow.
  const size_t limit = std::numeric_limits<size_t>::max();
  // Each product is tested by division before it is formed, and the short circuit keeps later
  // terms from using a wrapped one. With 64-bit sizes, width = height = 2^32 would wrap to 0
  // texels, but height exceeds limit / width = 2^32 - 1 and is refused.
  const bool overflow = (width != 0 && height > limit / width) || (width * height != 0 && depth > limit / (width * height)) ||
                        width * height * depth > limit / 4;
  // Surplus floats are accepted: 2 x 2 x 1 needs at least 16.
  if (overflow || buffer.size() < width * height * depth * 4)
    return Error(CommonError::out_of_range,
                 error_string("Texture data holds %zu floats, too few for %zu x %zu x %zu RGBA texels", buffer.size(),
                              width, height, depth));
  return impl_->load_from_data(buffer.data(), width, height, depth, shape_check());
}

Error TextureInput::load_from_data(const std::vector<float>& buffer, size_t width, size_t height) {
  return load_from_data(buffer, width, height, 1);
}

// No length comes with the pointer, so the caller must provide width x height x depth x 4 floats.
Error TextureInput::load_from_data(float* buffer, size_t width, size_t height, size_t depth) {
  return impl_->load_from_data(buffer, width, height, depth, shape_check());
}

Error TextureInput::load_from_data(float* buffer, size_t width, size_t height) {
  return load_from_data(buffer, width, height, 1);
}

std::istream& operator>>(std::istream& stream, TextureInput& input) {
  // Stream buffer iterators take raw bytes up to the end of the stream without skipping
  // whitespace, so nothing after the image can be read separately.
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  if (const Error error = input.load_from_image(bytes))
    throw std::ios_base::failure(error.message(), std::make_error_code(std::io_errc::stream));
  return stream;
}

}  // namespace velumbra
