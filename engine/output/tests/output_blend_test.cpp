// The output blend: what it hands its compute function, when it dispatches at all, and the mix on
// the device.

#include "engine/output/output_blend_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/look/tests/look_test_support.h"
#include "gpu/testing/dispatch_recorder.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

State with_opacity(float opacity) {
  State state;
  state.output.opacity.value = opacity;
  return state;
}

std::vector<float> blend(float opacity, const std::vector<float>& processed, const std::vector<float>& input,
                         size_t width, size_t height) {
  const auto frame = make_texture(width, height, 1, processed);
  OutputBlendKernel pass(queue(), with_opacity(opacity), make_texture(width, height, 1, input), frame, frame, true,
                         kernel_library());
  pass.process();
  return read(frame);
}

bool bit_equal(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(OutputBlend, BindsTheInputAndTheNormalisedOpacity) {
  const struct {
    float opacity, bound;
  } cases[] = {{0, 0.0f}, {50, 0.5f}, {100, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    const auto input = make_texture(4, 2), source = make_texture(4, 2), destination = make_texture(4, 2);
    OutputBlendKernel pass(queue(), with_opacity(c.opacity), input, source, destination, true, kernel_library());
    DispatchRecorder recorder;
    pass.process();
    const auto& d = recorder.only();
    EXPECT_EQ(d.function, "kernel_velumbra_output_blend");
    EXPECT_TRUE(d.binds(0, source));
    EXPECT_TRUE(d.binds(1, destination));
    EXPECT_TRUE(d.binds(2, input));
    EXPECT_EQ(d.value<float>(3), c.bound);
    EXPECT_EQ(d.grid, (CommandEncoder::Size{4, 2, 1}));
  }
}

// In place, full opacity and a missing input leave the processed frame as it is: nothing runs.
// Between two textures a missing input still has to hand the processed frame on.
TEST(OutputBlend, DispatchesNothingWhenTheProcessedFrameStays) {
  const auto frame = make_texture(4, 2), other = make_texture(4, 2), input = make_texture(4, 2);
  DispatchRecorder recorder;
  OutputBlendKernel(queue(), with_opacity(100), input, frame, frame, true, kernel_library()).process();
  OutputBlendKernel(queue(), with_opacity(30), nullptr, frame, frame, true, kernel_library()).process();
  EXPECT_TRUE(recorder.dispatches().empty());

  OutputBlendKernel(queue(), with_opacity(30), nullptr, frame, other, true, kernel_library()).process();
  EXPECT_EQ(recorder.only().function, "kernel_velumbra_pass");
  EXPECT_TRUE(recorder.only().binds(1, other));
}

TEST(OutputBlend, EndsAreBitExactAndTheMiddleIsTheMix) {
  const std::vector<float> processed = testing::flatten(testing::awkward_colours());
  std::vector<float> input(processed.rbegin(), processed.rend());  // every texel different, -0 included
  input[5] = -0.0f;
  EXPECT_TRUE(bit_equal(blend(0, processed, input, 4, 3), input));
  // Not in place, so full opacity runs the kernel too.
  const auto source = make_texture(4, 3, 1, processed), destination = make_texture(4, 3);
  OutputBlendKernel(queue(), with_opacity(100), make_texture(4, 3, 1, input), source, destination, true,
                    kernel_library())
      .process();
  EXPECT_TRUE(bit_equal(read(destination), processed));

  const std::vector<float> half = blend(50, processed, input, 4, 3);
  for (size_t i = 0; i < half.size(); ++i) {
    const double midpoint = 0.5 * (double(processed[i]) + double(input[i]));
    EXPECT_NEAR(half[i], midpoint, 1e-6 * std::max(1.0, std::fabs(midpoint))) << "value " << i << ", alpha too";
  }
}

// An input of another size is read at the centre-aligned position: a flat input of twice the size
// reads as its own value everywhere.
TEST(OutputBlend, ReadsAnInputOfAnotherSizeCentreAligned) {
  const std::vector<float> processed(4 * 3 * 4, 0.0f), input(8 * 6 * 4, 0.75f);
  const auto frame = make_texture(4, 3, 1, processed);
  OutputBlendKernel pass(queue(), with_opacity(0), make_texture(8, 6, 1, input), frame, frame, true,
                         kernel_library());
  pass.process();
  for (float v : read(frame)) EXPECT_EQ(v, 0.75f);
}

}  // namespace
}  // namespace velumbra
