#include "tools/render/image_io.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace velumbra::render {

namespace {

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

Expected<host::Frame> read_frame(const std::filesystem::path& path) {
  enable_exr();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error))
    return std::unexpected(Error(CommonError::file_not_found, "cannot read " + path.string() + ": no such file"));
  cv::Mat image;
  try {
    image = cv::imread(path.string(), cv::IMREAD_UNCHANGED);
  } catch (const cv::Exception& e) {
    return std::unexpected(Error(CommonError::parse_error, "cannot read " + path.string() + ": " + e.what()));
  }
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
  cv::Mat floats;
  image.convertTo(floats, CV_32F, scale);
  cv::Mat rgba;
  switch (floats.channels()) {
    case 1: cv::cvtColor(floats, rgba, cv::COLOR_GRAY2RGBA); break;
    case 3: cv::cvtColor(floats, rgba, cv::COLOR_BGR2RGBA); break;
    case 4: cv::cvtColor(floats, rgba, cv::COLOR_BGRA2RGBA); break;
    default:
      return std::unexpected(Error(CommonError::not_supported_format,
                                   "cannot read " + path.string() + ": " + std::to_string(floats.channels()) + " channels"));
  }
  host::Frame frame(rgba.cols, rgba.rows);
  for (int y = 0; y < rgba.rows; ++y)
    std::memcpy(frame.at(0, rgba.rows - 1 - y), rgba.ptr<float>(y), size_t(rgba.cols) * 4 * sizeof(float));
  return frame;
}

Error write_frame(const host::Frame& frame, const std::filesystem::path& path) {
  enable_exr();
  const std::string ext = lower_extension(path);
  cv::Mat rgba(frame.height, frame.width, CV_32FC4);
  for (int y = 0; y < frame.height; ++y)
    std::memcpy(rgba.ptr<float>(y), frame.at(0, frame.height - 1 - y), size_t(frame.width) * 4 * sizeof(float));
  cv::Mat out;
  std::vector<int> flags;
  if (ext == ".jpg" || ext == ".jpeg") {
    cv::Mat bgr;
    cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
    bgr.convertTo(out, CV_8U, 255.0);  // saturating: values outside [0, 1] clamp
    flags = {cv::IMWRITE_JPEG_QUALITY, 95};
  } else {
    cv::Mat bgra;
    cv::cvtColor(rgba, bgra, cv::COLOR_RGBA2BGRA);
    if (ext == ".png") bgra.convertTo(out, CV_16U, 65535.0);
    else out = bgra;
  }
  try {
    if (!cv::imwrite(path.string(), out, flags))
      return Error(CommonError::access_error, "cannot write " + path.string());
  } catch (const cv::Exception& e) {
    return Error(CommonError::access_error, "cannot write " + path.string() + ": " + e.what());
  }
  return {};
}

}  // namespace velumbra::render
