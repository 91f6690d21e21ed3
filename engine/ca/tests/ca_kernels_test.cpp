// The edge map, the saturation average and the correction on the device against plain loops. The
// kernels work on runs of four texels of a row, so the sizes have rows that end inside a run and
// runs that reach past every edge; the pictures hold awkward colours beside smooth ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ca/saturation_average.h"
#include "engine/ca/tests/stage_test_support.h"
#include "kernels/tests/image_reference.h"

namespace velumbra {
namespace {

using testing::Image;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

struct Size {
  size_t width, height;
};
constexpr Size sizes[] = {{13, 7}, {6, 5}, {1, 3}, {4, 1}};

// A smooth picture with every third texel one of the awkward colours.
Image picture(Size size) {
  Image image = testing::smooth_image(size.width, size.height);
  const auto awkward = testing::awkward_colours();
  for (size_t i = 0; i < size.width * size.height; i += 3)
    for (int c = 0; c < 4; ++c) image.texels[4 * i + c] = awkward[(i / 3) % awkward.size()][c];
  return image;
}

std::string name(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

double luminance(const Image& image, long x, long y) {
  double rgb[3];
  for (int c = 0; c < 3; ++c) rgb[c] = image.clamped(x, y, c);
  return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
}

// "kernel_derivative_edges": the compressed luminance L / (L + 0.18) of the colours `reach` texels
// either side (linearly interpolated between texels), 1 - exp(-4 strength |gradient|).
Image edge_reference(const Image& in, float width, float strength) {
  const double reach = std::max(double(width), 1.0);
  auto key = [&](double x, double y, bool horizontal) {
    const double q = horizontal ? x : y, f = std::floor(q), t = q - f;
    double rgb[3];
    for (int c = 0; c < 3; ++c) {
      const double a = horizontal ? in.clamped(long(f), long(y), c) : in.clamped(long(x), long(f), c);
      const double b = horizontal ? in.clamped(long(f) + 1, long(y), c) : in.clamped(long(x), long(f) + 1, c);
      rgb[c] = std::max(a + (b - a) * t, 0.0);
    }
    const double l = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    return l / (l + 0.18);
  };
  Image out(in.width, in.height, 1.0f);
  for (size_t y = 0; y < in.height; ++y)
    for (size_t x = 0; x < in.width; ++x) {
      const double dx = key(x + reach, y, true) - key(x - reach, y, true);
      const double dy = key(x, y + reach, false) - key(x, y - reach, false);
      const double e = 1.0 - std::exp(-4.0 * strength * std::hypot(dx, dy));
      for (int c = 0; c < 3; ++c) out.at(x, y, c) = float(e);
    }
  return out;
}

TEST(CAKernels, EdgeMapMatchesItsDefinitionAtEverySize) {
  for (const Size size : sizes)
    for (const float width : {3.0f, 2.5f, 0.2f}) {
      SCOPED_TRACE(name(size) + " width " + std::to_string(width));
      const Image in = picture(size);
      const auto source = make_texture(size.width, size.height, 1, in.texels);
      const auto edges = make_texture(size.width, size.height);
      Kernel kernel(queue(), "kernel_derivative_edges", source, edges, true, kernel_library());
      kernel.setup_callback = [&](CommandEncoder& encoder) {
        encoder.set(width, 2);
        encoder.set(2.0f, 3);
        return CommandEncoder::Size{};
      };
      kernel.process();
      EXPECT_LT(testing::max_difference(read(edges), edge_reference(in, width, 2.0f).texels), 1e-5f);
    }
}

// One pass of "kernel_saturation_average" along (dx, dy): each texel keeps its luminance and takes
// the chroma of its window averaged with weights 1 / (0.001 + (|chroma| / (|L| + 0.01))^2).
Image saturation_pass(const Image& in, int size, int dx, int dy) {
  Image out = in;
  for (size_t y = 0; y < in.height; ++y)
    for (size_t x = 0; x < in.width; ++x) {
      double sum[3] = {0, 0, 0}, total = 0;
      for (int k = -size; k <= size; ++k) {
        const long u = long(x) + k * dx, v = long(y) + k * dy;
        const double l = luminance(in, u, v);
        double chroma[3], squared = 0;
        for (int c = 0; c < 3; ++c) {
          chroma[c] = in.clamped(u, v, c) - l;
          squared += chroma[c] * chroma[c];
        }
        const double w = 1.0 / (0.001 + squared / ((std::fabs(l) + 0.01) * (std::fabs(l) + 0.01)));
        for (int c = 0; c < 3; ++c) sum[c] += w * chroma[c];
        total += w;
      }
      const double l0 = luminance(in, long(x), long(y));
      for (int c = 0; c < 3; ++c) out.at(x, y, c) = float(l0 + sum[c] / total);
    }
  return out;
}

TEST(CAKernels, SaturationAverageMatchesItsDefinitionAtEverySize) {
  for (const Size size : sizes)
    for (const int window : {1, 3}) {
      SCOPED_TRACE(name(size) + " size " + std::to_string(window));
      const Image in = picture(size);
      const auto texture = make_texture(size.width, size.height, 1, in.texels);
      SaturationAverage(queue(), texture, texture, window, 1, true, kernel_library()).process();
      const Image expected = saturation_pass(saturation_pass(in, window, 1, 0), window, 0, 1);
      const auto out = read(texture);
      for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], expected.texels[i], 2e-5f * std::max(1.0f, std::fabs(expected.texels[i]))) << "at " << i;
    }
}

// Bilinear at the centre-aligned position of texel (x, y) of a w x h frame, edges clamped.
double bilinear(const Image& in, size_t x, size_t y, size_t w, size_t h, int c) {
  const double px = (x + 0.5) * double(in.width) / double(w) - 0.5, py = (y + 0.5) * double(in.height) / double(h) - 0.5;
  const long x0 = long(std::floor(px)), y0 = long(std::floor(py));
  const double fx = px - double(x0), fy = py - double(y0);
  const double top = in.clamped(x0, y0, c) * (1 - fx) + in.clamped(x0 + 1, y0, c) * fx;
  const double bottom = in.clamped(x0, y0 + 1, c) * (1 - fx) + in.clamped(x0 + 1, y0 + 1, c) * fx;
  return top * (1 - fy) + bottom * fy;
}

TEST(CAKernels, CorrectionTakesTheReducedChromaWhereTheMaskIsSet) {
  // The correction runs four texels of a row together; the frames' rows end inside a run and the
  // mask (a reduced texture) is 0 over part of each run, so runs mix corrected and copied texels.
  for (const Size size : {Size{13, 7}, Size{6, 5}, Size{1, 3}}) {
    SCOPED_TRACE(name(size));
    const Image frame = picture(size);
    Image mask(5, 3), reduced = testing::smooth_image(5, 3);
    for (size_t y = 0; y < 3; ++y)
      for (size_t x = 0; x < 5; ++x)
        for (int c = 0; c < 4; ++c) mask.at(x, y, c) = x < 2 ? 0.0f : 0.3f * float(x - 1) - 0.1f * float(y);
    const auto source = make_texture(size.width, size.height, 1, frame.texels);
    const auto destination = make_texture(size.width, size.height);
    const auto mask_texture = make_texture(5, 3, 1, mask.texels), reduced_texture = make_texture(5, 3, 1, reduced.texels);
    Kernel kernel(queue(), "kernel_ca_reduction", source, destination, true, kernel_library());
    kernel.setup_callback = [&](CommandEncoder& encoder) {
      encoder.set(mask_texture, 2);
      encoder.set(reduced_texture, 3);
      return CommandEncoder::Size{};
    };
    kernel.process();
    const auto out = read(destination);
    for (size_t y = 0; y < size.height; ++y)
      for (size_t x = 0; x < size.width; ++x) {
        const size_t i = 4 * (x + size.width * y);
        const double m = std::clamp(bilinear(mask, x, y, size.width, size.height, 0), 0.0, 1.0);
        if (!(m > 0)) {
          for (int c = 0; c < 4; ++c) ASSERT_EQ(out[i + c], frame.texels[i + c]) << "copied at " << x << "," << y;
          continue;
        }
        double target[3], r[3];
        for (int c = 0; c < 3; ++c) r[c] = bilinear(reduced, x, y, size.width, size.height, c);
        const double l = luminance(frame, long(x), long(y)), lr = 0.2126 * r[0] + 0.7152 * r[1] + 0.0722 * r[2];
        for (int c = 0; c < 3; ++c) {
          target[c] = l + r[c] - lr;
          const double v = frame.at(x, y, c);
          EXPECT_NEAR(out[i + c], v + (target[c] - v) * m, 1e-4 * std::max(1.0, std::fabs(v))) << x << "," << y;
        }
        EXPECT_EQ(out[i + 3], frame.at(x, y, 3));
      }
  }
}

}  // namespace
}  // namespace velumbra
