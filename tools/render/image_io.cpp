/*
 * Moves pictures between image files and float RGBA frames, with OpenCV doing the decoding and
 * encoding. Reading first checks the size the header declares, then decodes, brings channels to
 * RGBA and samples to float, and turns the rows over; writing takes the same steps in reverse on
 * copies, so the caller's frame is unchanged. OpenCV exceptions raised while decoding, converting
 * or encoding are caught here and come back as errors that name the file.
 */
#include "tools/render/image_io.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace velumbra::render {

namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string lower_extension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext;
}

// OpenCV reads and writes EXR only when asked to, since the codec is a large attack surface; this tool
// is asked to.
void enable_exr() { setenv("OPENCV_IO_ENABLE_OPENEXR", "1", 0); }

}  // namespace

bool supported_extension(const std::filesystem::path& path) {
  const std::string ext = lower_extension(path);
  return ext == ".png" || ext == ".tif" || ext == ".tiff" || ext == ".exr" || ext == ".jpg" || ext == ".jpeg";
}

// The regular-file test comes first, so a missing path or a folder is reported as such and not as
// an unknown format.
Expected<ImageSize> check_frame_size(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    return std::unexpected(Error(CommonError::file_not_found, "cannot read " + path.string() + ": no such file"));
  auto size = read_image_size(path);
  if (!size) return size;
  const auto text = [](int64_t width, int64_t height) { return std::to_string(width) + " x " + std::to_string(height); };
  if (size->width <= 0 || size->height <= 0)
    return std::unexpected(Error(CommonError::out_of_range, "cannot read " + path.string() + ": it declares an empty frame of " +
                                                                text(size->width, size->height) + " pixels"));
  // The sides are tested before the product, so the product is at most 65536 x 65536 = 2^32 and
  // cannot overflow int64_t. Both tests are needed: 20000 x 10000 passes on each side, but its
  // 200000000 pixels exceed 134217728.
  if (size->width > kMaxFrameSide || size->height > kMaxFrameSide || size->width * size->height > kMaxFramePixels)
    return std::unexpected(Error(CommonError::out_of_range,
                                 "cannot read " + path.string() + ": a frame of " + text(size->width, size->height) +
                                     " pixels is larger than the limit of " + std::to_string(kMaxFramePixels) +
                                     " pixels and " + std::to_string(kMaxFrameSide) + " on a side"));
  return size;
}

Expected<host::Frame> read_frame(const std::filesystem::path& path) {
  // Has to come before imread. setenv is called with overwrite 0, so a value already in the
  // environment wins.
  enable_exr();
  if (auto size = check_frame_size(path); !size) return std::unexpected(size.error());
  cv::Mat image;
  try {
    // IMREAD_UNCHANGED keeps the file's depth and alpha; the default mode would reduce the picture
    // to 8-bit BGR.
    image = cv::imread(path.string(), cv::IMREAD_UNCHANGED);
  } catch (const cv::Exception& e) {
    return std::unexpected(Error(CommonError::parse_error, "cannot read " + path.string() + ": " + e.what()));
  }
  // imread reports most undecodable files by returning an empty picture, not by throwing, so both
  // ways have to be handled.
  if (image.empty())
    return std::unexpected(Error(CommonError::parse_error, "cannot read " + path.string() + ": not an image OpenCV can decode"));

  double scale = 1;
  switch (image.depth()) {
    case CV_8U: scale = 1.0 / 255; break;
    case CV_16U: scale = 1.0 / 65535; break;
    case CV_32F: break;
    case CV_64F: break;
    default:
      return std::unexpected(Error(CommonError::not_supported_format, "cannot read " + path.string() + ": unsupported sample type"));
  }
  // OpenCV holds colour as BGR, so the codes swap red and blue as well as adding what is missing.
  // An added alpha is the depth's maximum, 255 or 65535, which the later scaling turns into 1.
  int code = 0;
  switch (image.channels()) {
    case 1: code = cv::COLOR_GRAY2RGBA; break;
    case 3: code = cv::COLOR_BGR2RGBA; break;
    case 4: code = cv::COLOR_BGRA2RGBA; break;
    default:
      return std::unexpected(Error(CommonError::not_supported_format,
                                   "cannot read " + path.string() + ": " + std::to_string(image.channels()) + " channels"));
  }
  host::Frame frame(image.cols, image.rows);
  try {
    // Channels are reordered at the file's own depth and the samples then converted straight into
    // the frame (floats are reordered into it directly), so the one full-size copy besides the
    // decoded picture is the frame itself.
    if (image.depth() == CV_64F) image.convertTo(image, CV_32F);
    // This Mat only wraps the frame's memory. cvtColor and convertTo write into it as long as size
    // and type match; with a mismatch OpenCV would allocate a new buffer and the frame would stay
    // unfilled.
    cv::Mat pixels(frame.height, frame.width, CV_32FC4, frame.pixels.data());
    cv::Mat rgba;
    cv::Mat& reordered = image.depth() == CV_32F ? pixels : rgba;
    cv::cvtColor(image, reordered, code);
    image.release();
    // The pointers differ for 8- and 16-bit files, which were reordered into rgba; an 8-bit sample
    // of 128 becomes 128 / 255, about 0.502. Float files are already in the frame and skip this.
    if (reordered.data != pixels.data) rgba.convertTo(pixels, CV_32F, scale);
    cv::flip(pixels, pixels, 0);  // file rows from the top, frame rows from the bottom
  } catch (const cv::Exception& e) {
    return std::unexpected(Error(CommonError::parse_error, "cannot read " + path.string() + ": " + e.what()));
  }
  return frame;
}

Error write_frame(const host::Frame& frame, const std::filesystem::path& path) {
  enable_exr();
  const std::string ext = lower_extension(path);
  const bool jpeg = ext == ".jpg" || ext == ".jpeg";
  std::vector<int> flags;
  if (jpeg) flags = {cv::IMWRITE_JPEG_QUALITY, 95};
  try {
    // Converted to the file's depth before the channels are reordered, so the full-size copies are
    // as small as the format allows.
    const cv::Mat pixels(frame.height, frame.width, CV_32FC4, const_cast<float*>(frame.pixels.data()));
    // Shares the frame's memory until a convertTo gives it a buffer of its own. For TIFF and EXR
    // it stays shared, which is harmless because cvtColor writes to out and the flip touches out
    // alone.
    cv::Mat converted = pixels;
    if (jpeg) pixels.convertTo(converted, CV_8U, 255.0);  // saturating: values outside [0, 1] clamp
    else if (ext == ".png") pixels.convertTo(converted, CV_16U, 65535.0);
    cv::Mat out;
    cv::cvtColor(converted, out, jpeg ? cv::COLOR_RGBA2BGR : cv::COLOR_RGBA2BGRA);
    converted.release();
    cv::flip(out, out, 0);
    if (!cv::imwrite(path.string(), out, flags))
      return Error(CommonError::access_error, "cannot write " + path.string());
  } catch (const cv::Exception& e) {
    return Error(CommonError::access_error, "cannot write " + path.string() + ": " + e.what());
  }
  return {};
}

}  // namespace velumbra::render
