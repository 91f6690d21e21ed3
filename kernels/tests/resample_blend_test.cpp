/*
 * Tests resizing and blending of textures, first by what is encoded and then by the texels that
 * come out. The host tests capture dispatches with a recorder and check function, argument slots
 * and grid, so they pin down the argument order the GPU functions rely on. The device tests upload
 * a known picture, run one kernel and compare the result with block means, a Catmull-Rom reference
 * on the CPU or a per-texel formula.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "gpu/testing/dispatch_recorder.h"
#include "gpu/testing/gpu_test.h"
#include "kernels/blend_kernel.h"
#include "kernels/resample_kernel.h"
#include "kernels/tests/image_reference.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

// The enumerators also index ResampleKernel::function_names, so a mode added to the kernel needs
// an entry here to be covered by the tests that loop over this list.
const ResampleKernel::Mode all_modes[] = {ResampleKernel::bilinear, ResampleKernel::bicubic,
                                          ResampleKernel::box_average};

TEST(ResampleHost, ModeSelectsTheFunctionAndTheDestinationTheGrid) {
  const auto source = make_texture(8, 6);
  const auto destination = make_texture(4, 3);
  for (auto mode : all_modes) {
    DispatchRecorder recorder;
    ResampleKernel(queue(), source, destination, mode, true, kernel_library()).process();
    const auto& d = recorder.only();
    EXPECT_EQ(d.function, ResampleKernel::function_names[mode]);
    EXPECT_EQ(d.arguments.size(), 2u);
    EXPECT_TRUE(d.binds(0, source) && d.binds(1, destination));
    // The grid follows the 4 x 3 destination and not the 8 x 6 source: one work-item for each
    // texel written.
    EXPECT_EQ(d.grid, (CommandEncoder::Size{4, 3, 1}));
  }
  // The three modes take the values 0 to 2, so 3 is the first one out of range. It is refused at
  // construction, before any texture is involved.
  EXPECT_THROW(ResampleKernel(queue(), ResampleKernel::Mode(3), true, kernel_library()), std::invalid_argument);
  // A null source is accepted by the constructor and only reported when the kernel is run.
  ResampleKernel no_source(queue(), nullptr, destination, ResampleKernel::bilinear, true, kernel_library());
  EXPECT_THROW(no_source.process(), std::runtime_error);
}

TEST(ResampleKernel, ConstantImagesStayConstantUnderEveryFilter) {
  // A constant picture survives a filter only if its weights sum to 1 at every position, edges
  // included. The values above 1 would also show a clamp to the 0 to 1 range.
  const std::vector<float> texel = {0.25f, 2.0f, 40.0f, 0.5f};
  std::vector<float> texels;
  for (int i = 0; i < 7 * 5; ++i) texels.insert(texels.end(), texel.begin(), texel.end());
  const auto source = make_texture(7, 5, 1, texels);
  for (auto mode : all_modes)
    for (auto [w, h] : {std::pair{3, 2}, {7, 5}, {16, 11}, {1, 1}}) {
      SCOPED_TRACE(ResampleKernel::function_names[mode] + " to " + std::to_string(w) + "x" + std::to_string(h));
      const auto destination = make_texture(w, h);
      ResampleKernel(queue(), source, destination, mode, true, kernel_library()).process();
      const auto out = read(destination);
      // The tolerance scales with the expected value: 4e-4 for the 40 in blue, 2.5e-6 for the 0.25
      // in red.
      for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], texel[i % 4], 1e-5f * std::fabs(texel[i % 4]));
    }
}

TEST(ResampleKernel, HalvingGivesTheMeanOfEachBlock) {
  // At exactly half size a centre-aligned bilinear read falls between four texels, and the box
  // covers the same four: both give the block mean.
  const testing::Image image = testing::smooth_image(8, 6);
  const auto source = make_texture(8, 6, 1, image.texels);
  testing::Image expected(4, 3);
  for (size_t y = 0; y < 3; ++y)
    for (size_t x = 0; x < 4; ++x)
      for (int c = 0; c < 4; ++c)
        expected.at(x, y, c) = (image.at(2 * x, 2 * y, c) + image.at(2 * x + 1, 2 * y, c) +
                                image.at(2 * x, 2 * y + 1, c) + image.at(2 * x + 1, 2 * y + 1, c)) / 4;
  // Bicubic is left out because halfway between texels its weights are -1/16, 9/16, 9/16 and
  // -1/16, which reach beyond the block and do not give its mean.
  for (auto mode : {ResampleKernel::bilinear, ResampleKernel::box_average}) {
    const auto destination = make_texture(4, 3);
    ResampleKernel(queue(), source, destination, mode, true, kernel_library()).process();
    EXPECT_LT(testing::max_difference(read(destination), expected.texels), 1e-6f) << mode;
  }
  // Catmull-Rom interpolates: between equal sizes it returns the source exactly.
  const auto same = make_texture(8, 6);
  ResampleKernel(queue(), source, same, ResampleKernel::bicubic, true, kernel_library()).process();
  EXPECT_LT(testing::max_difference(read(same), image.texels), 1e-6f);
}

// Catmull-Rom of `in` at the centre-aligned position of each texel of a w x h image, edges clamped.
testing::Image catmull_rom(const testing::Image& in, size_t w, size_t h) {
  // Weights of the texels at offsets -1, 0, 1 and 2 from the floor of the position, for a fraction
  // f in [0, 1). They sum to 1, and f = 0 gives 0, 1, 0, 0, which is why equal sizes return the
  // source.
  auto weights = [](double f) {
    const double f2 = f * f, f3 = f2 * f;
    return std::array<double, 4>{-0.5 * f3 + f2 - 0.5 * f, 1.5 * f3 - 2.5 * f2 + 1, -1.5 * f3 + 2 * f2 + 0.5 * f,
                                 0.5 * f3 - 0.5 * f2};
  };
  testing::Image out(w, h);
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w; ++x) {
      // Texel centres sit at half-integers in both images. Going from width 4 to 8, x = 0 maps to
      // 0.5 * 4 / 8 - 0.5 = -0.25, whose floor is -1 and fraction 0.75. Truncating toward zero
      // instead would give a negative fraction and the wrong four texels.
      const double px = (x + 0.5) * double(in.width) / double(w) - 0.5, py = (y + 0.5) * double(in.height) / double(h) - 0.5;
      const auto wx = weights(px - std::floor(px)), wy = weights(py - std::floor(py));
      for (int c = 0; c < 4; ++c) {
        double sum = 0;
        // The four taps start one texel before the floor. At borders they fall outside the
        // picture, and clamped() repeats the edge texel for them.
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 4; ++i)
            sum += wy[j] * wx[i] * in.clamped(long(std::floor(px)) - 1 + i, long(std::floor(py)) - 1 + j, c);
        out.at(x, y, c) = float(sum);
      }
    }
  return out;
}

TEST(ResampleKernel, BicubicEnlargementsMatchCatmullRom) {
  // Enlargements run four texels of a row together, sharing the source block where all four lie
  // in one source interval (x8, x7.4) and not where they do not (x1.5); rows end inside a run.
  struct Case {
    size_t from_width, from_height, to_width, to_height;
  };
  // Widths 37 and 45 leave one texel after the last full run of four. The 7 to 7 case enlarges in
  // height alone, and the 1 x 1 source makes all sixteen taps clamp to the same texel.
  for (const Case& c : {Case{4, 3, 32, 24}, Case{5, 4, 37, 9}, Case{30, 6, 45, 13}, Case{7, 5, 7, 11},
                        Case{1, 1, 6, 3}}) {
    SCOPED_TRACE(std::to_string(c.from_width) + "x" + std::to_string(c.from_height) + " to " +
                 std::to_string(c.to_width) + "x" + std::to_string(c.to_height));
    const testing::Image image = testing::smooth_image(c.from_width, c.from_height);
    const auto source = make_texture(c.from_width, c.from_height, 1, image.texels);
    const auto destination = make_texture(c.to_width, c.to_height);
    ResampleKernel(queue(), source, destination, ResampleKernel::bicubic, true, kernel_library()).process();
    EXPECT_LT(testing::max_difference(read(destination), catmull_rom(image, c.to_width, c.to_height).texels), 1e-5f);
  }
}

TEST(BlendHost, BindingsWithAndWithoutMaskAndOverlay) {
  const auto source = make_texture(4, 4), destination = make_texture(4, 4), overlay = make_texture(2, 2);
  DispatchRecorder recorder;
  BlendKernel blend(queue(), source, destination, overlay, nullptr, 0.25f, VLBR_BlendNormal, ResampleKernel::bicubic,
                    true, kernel_library());
  blend.process();
  {
    const auto& d = recorder.only();
    EXPECT_EQ(d.function, "kernel_blend");
    EXPECT_TRUE(d.binds(0, source) && d.binds(1, destination) && d.binds(2, overlay));
    // Slot 3 flags whether a mask was given. Slot 7 must hold a texture even without one, so a
    // single texel of ones stands in.
    EXPECT_EQ(d.value<uint8_t>(3), 0u);
    EXPECT_EQ(d.value<float>(4), 0.25f);
    EXPECT_EQ(d.value<int>(5), 0);
    EXPECT_EQ(d.value<int>(6), 1);
    EXPECT_EQ(read(d.at(7).texture), (std::vector<float>{1, 1, 1, 1}));
    // The grid is that of the destination, although the overlay is only 2 x 2.
    EXPECT_EQ(d.grid, (CommandEncoder::Size{4, 4, 1}));
  }

  const auto mask = make_texture(4, 4);
  blend.set_mask(mask);
  blend.set_opacity(0.75f);
  blend.set_mode(VLBR_BlendAdd);
  // only() expects a single dispatch, so the recorder is emptied before each further run of the
  // same kernel.
  recorder.clear();
  blend.process();
  EXPECT_EQ(recorder.only().value<uint8_t>(3), 1u);
  EXPECT_TRUE(recorder.only().binds(7, mask));
  EXPECT_EQ(recorder.only().value<int>(5), int(VLBR_BlendAdd));

  blend.set_mask(nullptr);
  recorder.clear();
  blend.process();
  EXPECT_EQ(recorder.only().value<uint8_t>(3), 0u);
  EXPECT_EQ(read(recorder.only().at(7).texture), (std::vector<float>{1, 1, 1, 1}));

  // Without an overlay every argument is still bound and the opacity is 0: a copy.
  blend.set_overlay(nullptr);
  recorder.clear();
  blend.process();
  EXPECT_EQ(recorder.only().arguments.size(), 8u);
  // The opacity was set to 0.75 above and is not reset, so the 0 bound here comes from the missing
  // overlay alone.
  EXPECT_EQ(recorder.only().value<float>(4), 0.0f);
  EXPECT_EQ(recorder.only().value<uint8_t>(3), 0u);

  BlendKernel no_textures(queue(), 0.5f, VLBR_BlendNormal, ResampleKernel::bilinear, true, kernel_library());
  EXPECT_THROW(no_textures.process(), std::runtime_error);
}

TEST(BlendKernel, OpacityMixesSourceAndOverlay) {
  const testing::Image s = testing::smooth_image(6, 4);
  testing::Image o(6, 4);
  // The values run from 5 down to -1 with a period of 7. As 7 shares no factor with the 4
  // channels, each channel meets all seven values, negative ones included.
  for (size_t i = 0; i < o.texels.size(); ++i) o.texels[i] = 5.0f - float(i % 7);
  const auto source = make_texture(6, 4, 1, s.texels), overlay = make_texture(6, 4, 1, o.texels);
  for (float opacity : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(opacity);
    const auto destination = make_texture(6, 4);
    BlendKernel(queue(), source, destination, overlay, nullptr, opacity, VLBR_BlendNormal, ResampleKernel::bilinear,
                true, kernel_library())
        .process();
    const auto out = read(destination);
    for (size_t i = 0; i < out.size(); ++i) {
      // Alpha stays that of the source at every opacity. For a colour, source 1 and overlay 5 at
      // opacity 0.5 give 1 + 4 * 0.5 = 3.
      const float expected = i % 4 == 3 ? s.texels[i] : s.texels[i] + (o.texels[i] - s.texels[i]) * opacity;
      EXPECT_NEAR(out[i], expected, 1e-6f) << i;
    }
  }
}

TEST(BlendKernel, WithoutOverlayCopiesTheSourceWhateverTheMask) {
  // 0 x inf and 0 x NaN are NaN: a mask (or an overlay stand-in) of such values must not reach
  // the blend of a pass that has nothing to blend.
  constexpr float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> texels = testing::ramp(4 * 4 * 4);
  const auto source = make_texture(4, 4, 1, texels), destination = make_texture(4, 4);
  for (float value : {inf, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(value);
    const auto mask = make_texture(4, 4, 1, std::vector<float>(4 * 4 * 4, value));
    BlendKernel(queue(), source, destination, nullptr, mask, 0.5f, VLBR_BlendNormal, ResampleKernel::bilinear, true,
                kernel_library())
        .process();
    // The comparison is exact, alpha included, since a pass without an overlay has to be a plain
    // copy.
    EXPECT_EQ(read(destination), texels);
  }
}

TEST(BlendKernel, InPlaceBlendReadsItsOwnTexel) {
  // Overlay, source and destination are one texture: every texel must read only itself, so the
  // add mode doubles each value exactly, once.
  const testing::Image image = testing::smooth_image(33, 17);
  const auto texture = make_texture(33, 17, 1, image.texels);
  BlendKernel(queue(), texture, texture, texture, nullptr, 1.0f, VLBR_BlendAdd, ResampleKernel::bicubic, true,
              kernel_library())
      .process();
  const auto out = read(texture);
  for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], i % 4 == 3 ? image.texels[i] : 2 * image.texels[i]);
}

}  // namespace
}  // namespace velumbra
