// Build-time program: draws the false-colour legend (the grey ramp and its labelled scale) as two
// 3840 x 2160 RGBA8 PNG files and writes them as C++ byte arrays, so the plug-in carries its legend
// without an image file beside it.
//
//   velumbra-legend-images <output.cpp>
//
// The ramp is drawn before the zone mapping and so shows in the zone colours; the scale, drawn
// after it, keeps its grey panel and white ticks and labels. Both leave everything else fully
// transparent (white at alpha 0), so the overlay pass leaves the frame there as it is.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

namespace {

constexpr int width = 3840, height = 2160;
const cv::Scalar transparent(255, 255, 255, 0);
const cv::Scalar white(255, 255, 255, 255);

// The ramp: columns 163 to 222, rows 151 to 2008.
constexpr int ramp_left = 163, ramp_right = 222, ramp_top = 151, ramp_bottom = 2008;
// Rows of the ramp held at 255 at its top and at 0 at its bottom; the levels between fall
// linearly, about seven rows per level.
constexpr int top_rows = 41, bottom_rows = 3;

// The scale's panel: columns 0 to 162, rows 105 to 2054, grey at alpha 129 with rounded corners.
constexpr int panel_right = 162, panel_top = 105, panel_bottom = 2054, corner_radius = 35;
const cv::Scalar panel_grey(127, 127, 127, 129);
// Ticks 10 rows high at the right edge of the panel, at the ramp's top (109), its 50 and its bottom
// (0); labels end near column 119.
constexpr int tick_left = 145, tick_right = 162, label_right = 119, label_height = 38;
struct Tick {
  int top;
  const char* label;
};
constexpr Tick ticks[] = {{151, "109"}, {1096, "50"}, {1999, "0"}};

cv::Mat gradient_image() {
  cv::Mat image(height, width, CV_8UC4, transparent);
  const int rows = ramp_bottom - ramp_top + 1;
  const double first = top_rows - 0.5, last = rows - bottom_rows - 0.5;  // rows of levels 254.5 and 0.5
  for (int i = 0; i < rows; ++i) {
    const double level = 254.5 - 254.0 * (i - first) / (last - first);
    const int grey = std::clamp(int(std::lround(level)), 0, 255);
    cv::rectangle(image, cv::Point(ramp_left, ramp_top + i), cv::Point(ramp_right, ramp_top + i),
                  cv::Scalar(grey, grey, grey, 255), cv::FILLED);
  }
  return image;
}

cv::Mat scale_image() {
  cv::Mat image(height, width, CV_8UC4, transparent);
  const int r = corner_radius;
  cv::rectangle(image, cv::Point(0, panel_top + r), cv::Point(panel_right, panel_bottom - r), panel_grey, cv::FILLED);
  cv::rectangle(image, cv::Point(r, panel_top), cv::Point(panel_right - r, panel_bottom), panel_grey, cv::FILLED);
  for (const cv::Point corner : {cv::Point(r, panel_top + r), cv::Point(panel_right - r, panel_top + r),
                                 cv::Point(r, panel_bottom - r), cv::Point(panel_right - r, panel_bottom - r)}) {
    cv::circle(image, corner, r, panel_grey, cv::FILLED, cv::LINE_AA);
  }

  const int font = cv::FONT_HERSHEY_SIMPLEX, thickness = 4;
  int baseline = 0;
  const double font_scale = label_height / double(cv::getTextSize("0", font, 1.0, thickness, &baseline).height);
  for (const Tick& tick : ticks) {
    cv::rectangle(image, cv::Point(tick_left, tick.top), cv::Point(tick_right, tick.top + 9), white, cv::FILLED);
    const cv::Size text = cv::getTextSize(tick.label, font, font_scale, thickness, &baseline);
    const int centre = tick.top + 5;
    cv::putText(image, tick.label, cv::Point(label_right - text.width, centre + text.height / 2), font, font_scale,
                white, thickness, cv::LINE_AA);
  }
  return image;
}

std::vector<uchar> png(const cv::Mat& image) {
  std::vector<uchar> bytes;
  if (!cv::imencode(".png", image, bytes, {cv::IMWRITE_PNG_COMPRESSION, 9})) {
    throw std::runtime_error("the legend image could not be encoded as PNG");
  }
  return bytes;
}

// One image as `name_1K` with `name_1K_len`; the 4K and 8K names point at the same bytes, as every
// resolution shows the same legend.
void write_array(std::ostream& out, const std::string& name, const std::vector<uchar>& bytes) {
  out << "extern const unsigned char " << name << "_1K[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) out << (i % 24 == 0 ? "\n  " : "") << unsigned(bytes[i]) << ',';
  out << "\n};\n";
  out << "extern const unsigned int " << name << "_1K_len = sizeof(" << name << "_1K);\n";
  for (const char* resolution : {"4K", "8K"}) {
    out << "extern const unsigned char* const " << name << '_' << resolution << " = " << name << "_1K;\n";
    out << "extern const unsigned int " << name << '_' << resolution << "_len = sizeof(" << name << "_1K);\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: velumbra-legend-images <output.cpp>\n";
    return 2;
  }
  try {
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "// Generated by engine/output/tools/legend_images.cpp: the false-colour legend images (PNG).\n"
           "#include \"engine/output/legend_images.h\"\n\n";
    write_array(out, "velumbra_falsecolor_gradient", png(gradient_image()));
    write_array(out, "velumbra_falsecolor_scale", png(scale_image()));
    out.close();
    if (!out) throw std::runtime_error(std::string("could not write ") + argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "velumbra-legend-images: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
