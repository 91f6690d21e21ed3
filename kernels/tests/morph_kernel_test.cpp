/*
 * Checks dilation and erosion at two levels: one test records the dispatches a kernel encodes and
 * compares functions, bindings, step vectors and grids, the other runs the kernels and reads the
 * texels back. Both rest on one scheme. A round runs along x into an intermediate texture, then
 * along y into the destination, and the next round starts from that destination.
 */
#include "kernels/morph_kernel.h"

#include <gtest/gtest.h>

#include "gpu/testing/dispatch_recorder.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

TEST(MorphHost, EachIterationIsAHorizontalAndAVerticalPass) {
  const auto source = make_texture(8, 4), destination = make_texture(8, 4);
  // Zero iterations must record nothing and three must record six dispatches. A fresh recorder for
  // each count keeps earlier runs out of the total.
  for (size_t iterations : {0u, 1u, 3u}) {
    SCOPED_TRACE(iterations);
    DispatchRecorder recorder;
    ErodeKernel erode(queue(), source, destination, 1, iterations, true, kernel_library());
    erode.process();
    const auto& d = recorder.dispatches();
    // A wrong count has to end the test here, because the loop below reads d[i + 1] and would run
    // past the end on an odd one.
    ASSERT_EQ(d.size(), 2 * iterations);
    for (size_t i = 0; i < d.size(); i += 2) {
      const auto& h = d[i];
      const auto& v = d[i + 1];
      EXPECT_EQ(h.function, "kernel_erode");
      EXPECT_TRUE(h.binds(0, i == 0 ? source : destination)) << "later rounds read the destination";
      const auto intermediate = h.at(1).texture;
      EXPECT_NE(intermediate, destination);
      EXPECT_TRUE(v.binds(0, intermediate) && v.binds(1, destination));
      EXPECT_EQ(h.value<int>(2), 1);
      EXPECT_EQ(h.bytes(3), testing::bytes_of(math::int2{1, 0}));
      EXPECT_EQ(v.bytes(3), testing::bytes_of(math::int2{0, 1}));
      EXPECT_EQ(h.grid, (CommandEncoder::Size{8, 4, 1}));
      EXPECT_EQ(v.grid, (CommandEncoder::Size{8, 4, 1}));
    }
  }
  // Built without textures: process(source, destination) makes the intermediate first.
  DispatchRecorder recorder;
  DilateKernel dilate(queue(), 2, 1, true, kernel_library());
  dilate.process(source, destination);
  ASSERT_EQ(recorder.dispatches().size(), 2u);
  EXPECT_EQ(recorder.dispatches()[0].function, "kernel_dilate");
  EXPECT_EQ(recorder.dispatches()[0].value<int>(2), 2);

  // With textures given neither to the constructor nor to the call, process() has nothing to run
  // on and throws.
  DilateKernel bare(queue(), 1, 1, true, kernel_library());
  EXPECT_THROW(bare.process(), std::runtime_error);
}

TEST(MorphKernel, DilateAndErodeOfASingleTexel) {
  // One bright texel at (3, 2) of a 7 x 5 image of 0.5, alpha 0.25 everywhere.
  std::vector<float> texels(7 * 5 * 4, 0.5f);
  for (size_t i = 3; i < texels.size(); i += 4) texels[i] = 0.25f;
  const size_t spot = (3 + 7 * 2) * 4;
  texels[spot] = texels[spot + 1] = texels[spot + 2] = 2.0f;
  const auto source = make_texture(7, 5, 1, texels);

  struct Case {
    const char* name;
    bool dilate;
    size_t size, iterations;
    int reach;  // the Chebyshev distance the spot covers afterwards (-1: none)
  };
  for (const Case& c : {Case{"dilate 1", true, 1, 1, 1}, Case{"dilate 1 twice", true, 1, 2, 2},
                        Case{"dilate 2", true, 2, 1, 2}, Case{"erode 1", false, 1, 1, -1}}) {
    SCOPED_TRACE(c.name);
    const auto destination = make_texture(7, 5);
    if (c.dilate)
      DilateKernel(queue(), source, destination, c.size, c.iterations, true, kernel_library()).process();
    else
      ErodeKernel(queue(), source, destination, c.size, c.iterations, true, kernel_library()).process();
    const auto out = read(destination);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        // The distance is the larger of the two axis offsets, so the covered area is a square:
        // reach 2 covers columns 1 to 5 and rows 0 to 4. A reach of -1 matches no texel, so
        // erosion must leave 0.5 everywhere.
        const bool covered = std::max(std::abs(x - 3), std::abs(y - 2)) <= c.reach;
        const size_t i = (x + 7 * y) * 4;
        EXPECT_EQ(out[i], covered ? 2.0f : 0.5f) << x << "," << y;
        EXPECT_EQ(out[i + 2], covered ? 2.0f : 0.5f) << x << "," << y;
        EXPECT_EQ(out[i + 3], 0.25f) << "alpha passes through";
      }
  }

  // In place: the passes go through the intermediate texture, so the result is the same.
  const auto texture = make_texture(7, 5, 1, texels);
  DilateKernel(queue(), texture, texture, 1, 1, true, kernel_library()).process();
  // (2, 1) touches the spot diagonally and turns bright. (1, 1) lies two columns away and would
  // turn bright too if a pass read texels it had already widened.
  EXPECT_EQ(read(texture)[(2 + 7 * 1) * 4], 2.0f);
  EXPECT_EQ(read(texture)[(1 + 7 * 1) * 4], 0.5f);
}

}  // namespace
}  // namespace velumbra
