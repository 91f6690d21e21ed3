// The edge detector: its two blurs around "kernel_derivative_edges", and the map it makes.

#include "engine/ca/edges_detector.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ca/tests/stage_test_support.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

TEST(EdgesDetectorHost, BlursFindsEdgesBlursAndResamples) {
  // The third texture is half the size on each side, so that the second process call below cannot
  // blur straight into its destination.
  const auto source = make_texture(24, 12), destination = make_texture(24, 12), half = make_texture(12, 6);
  EdgesDetector detector(queue(), {0.75f, 5.0f, 4.0f, 2.0f}, nullptr, nullptr, true, kernel_library());
  // The radius falls linearly from 16 at details 0 to 1 at details 1: 16 - 15 x 0.75 = 4.75.
  EXPECT_FLOAT_EQ(detector.get_blur_details_radius(), 4.75f);
  DispatchRecorder recorder;
  detector.process(source, destination);
  // A destination of the source's size takes the second blur directly.
  EXPECT_EQ(recorder.names(),
            (std::vector<std::string>{"kernel_convolve2_line", "kernel_convolve2_line", "kernel_derivative_edges",
                                      "kernel_convolve2_line", "kernel_convolve2_line"}));
  // one() throws unless the function was dispatched exactly once, so this also checks the count.
  // Indices 2 and 3 carry the third and fourth options.
  const auto& edges = testing::one(recorder, "kernel_derivative_edges");
  EXPECT_EQ(edges.value<float>(2), 4.0f);
  EXPECT_EQ(edges.value<float>(3), 2.0f);
  EXPECT_EQ(edges.grid, testing::grid(24, 12));
  EXPECT_EQ(edges.at(1).texture->get_pixel_format(), PixelFormat::rgba32float);
  // Dispatch 3 is the first line pass of the second blur, which must read the map that the edge
  // kernel wrote at index 1.
  EXPECT_TRUE(recorder.dispatches()[3].binds(0, edges.at(1).texture));
  EXPECT_TRUE(recorder.dispatches().back().binds(1, destination));

  // Another size: the edge map is blurred in place and resampled into the destination.
  recorder.clear();
  detector.process(source, half);
  const auto& resample = recorder.dispatches().back();
  EXPECT_EQ(resample.function, "kernel_bilinear");
  // This lookup relies on the recorder having been cleared: with the first run's edge dispatch
  // still recorded, one() would find two and throw.
  EXPECT_TRUE(resample.binds(0, testing::one(recorder, "kernel_derivative_edges").at(1).texture));
  EXPECT_TRUE(resample.binds(1, half));

  // Both ends of the details range, set on the existing detector to show that update_options also
  // changes the radius.
  for (auto [details, radius] : {std::pair{1.0f, 1.0f}, std::pair{0.0f, 16.0f}}) {
    detector.update_options({details, 2, 3, 4});
    EXPECT_FLOAT_EQ(detector.get_blur_details_radius(), radius);
  }
  EXPECT_THROW(EdgesDetector(queue(), {}, nullptr, nullptr, true, kernel_library()).process(), std::runtime_error);
}

// The edge value along the middle row of a black/white step at column 16 of a 32 x 4 frame.
std::vector<float> edge_row(const EdgesDetector::Options& options) {
  constexpr size_t width = 32, height = 4;
  std::vector<float> in;
  for (size_t y = 0; y < height; ++y)
    for (size_t x = 0; x < width; ++x) {
      // Columns 0 to 15 are black and 16 to 31 white, so the step lies between texels 15 and 16.
      const float v = x >= 16 ? 1.0f : 0.0f;
      in.insert(in.end(), {v, v, v, 1.0f});
    }
  const auto source = make_texture(width, height, 1, in), destination = make_texture(width, height);
  EdgesDetector(queue(), options, source, destination, true, kernel_library()).process();
  const auto out = read(destination);
  std::vector<float> row;
  // Red of row 2, at four floats a texel: column 15 is at 4 x (2 x 32 + 15) = 316.
  for (size_t x = 0; x < width; ++x) row.push_back(out[4 * (2 * width + x)]);
  return row;
}

int marked(const std::vector<float>& row) {
  return int(std::count_if(row.begin(), row.end(), [](float v) { return v > 0.05f; }));
}

TEST(EdgesDetector, MarksStepsWithinZeroAndOne) {
  const auto row = edge_row({1, 1, 2, 2});
  for (float v : row) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
  }
  EXPECT_EQ(row[0], 0.0f) << "flat black";
  EXPECT_EQ(row[31], 0.0f) << "flat white";
  // max_element gives the first of equal maxima, so a plateau counts from its left end, which may
  // start no earlier than column 14.
  EXPECT_EQ(std::max_element(row.begin(), row.end()) - row.begin() >= 14, true);
  EXPECT_GT(*std::max_element(row.begin(), row.end()), 0.9f);

  // Wider with edge_width, higher with edge_strength.
  EXPECT_GT(marked(edge_row({1, 1, 5, 2})), marked(row));
  // Both strengths are far below the 2 that already peaks above 0.9, which leaves room under the
  // limit of 1 for a strict comparison at column 15, the last black texel.
  const auto weak = edge_row({1, 1, 2, 0.05f}), strong = edge_row({1, 1, 2, 0.5f});
  EXPECT_GT(strong[15], weak[15]);
}

}  // namespace
}  // namespace velumbra
