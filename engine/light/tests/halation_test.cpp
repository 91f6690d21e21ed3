// The halation stage's host side: working sizes, blur radii and transforms, sub-pass order and the
// arguments of its own compute functions.

#include "engine/light/halation_kernel.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "engine/ca/tests/stage_test_support.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::grid;
using testing::kernel_library;
using testing::make_texture;
using testing::named;
using testing::one;
using testing::queue;

// Only the enabled flag differs from the defaults, so the worked numbers below move if a default
// of State does.
State halation_state() {
  State state;
  state.halation.enabled = true;
  return state;
}

// Records one run over a source of that size (narrow frames keep the line counts the rules are
// about without large textures).
struct Recorded {
  // Both textures stay alive with the record, so the binds() checks compare against live objects
  // after the stage itself is gone.
  std::shared_ptr<TextureHolder> source, destination;
  // Declared after the textures and built before the constructor body, so it is in place when the
  // stage runs.
  DispatchRecorder recorder;
  Recorded(const State& state, size_t width, size_t height)
      : source(make_texture(width, height)), destination(make_texture(width, height)) {
    HalationKernel(queue(), state, nullptr, nullptr, true, kernel_library()).process(source, destination);
  }
};

// The source has exactly 1080 lines and smoothness is 0, so the frame serves as its own layer and
// no resampling or blend is due.
TEST(HalationHost, DefaultsGiveTheWorkedRadiiTransformsAndArguments) {
  Recorded run(halation_state(), 2, 1080);
  // The blurs run in place: each splits only the channels it blurs, red then green, one plane each.
  const auto splits = named(run.recorder, "image_to_plane");
  // Three blurs with two active radii each, red and green, give 3 * 2 = 6 splits.
  ASSERT_EQ(splits.size(), 6u);  // the mask blur, then the two contrast blurs
  EXPECT_EQ(splits[0]->value<int>(2), 0);
  EXPECT_EQ(splits[1]->value<int>(2), 1);
  // 6.35 * 1.5 for red and 4.35 * 1.5 for green, with the default power of 0.5.
  EXPECT_FLOAT_EQ(splits[0]->value<float>(3), 9.525f) << "red alpha x (1 + power)";
  EXPECT_FLOAT_EQ(splits[1]->value<float>(3), 6.525f) << "green alpha x (1 + power)";
  EXPECT_FLOAT_EQ(HalationKernel::first_blur_transform.alpha[2], 4.0f) << "blue's, which is not blurred";

  HalationKernel stage(queue(), halation_state(), nullptr, nullptr, true, kernel_library());
  float red = 0, green = 0;
  stage.get_relations(red, green);  // no working texture yet: ratio 1
  // 0.7734 * 0.225 + 2.4 for red; green is half of it through the default hue of 0.5.
  EXPECT_FLOAT_EQ(red, 2.5740151f);
  EXPECT_FLOAT_EQ(green, 1.2870076f);
  // floor((1 - 0.81) * 3) + 4 = 4, well inside a 64 x 64 texture, so no bound applies.
  EXPECT_EQ(stage.get_dilate_size(TextureDesc::rgba32float(64, 64)), 4u);

  const auto& layer = one(run.recorder, "kernel_halation_layer");
  EXPECT_TRUE(layer.binds(0, run.source));
  EXPECT_TRUE(layer.binds(1, run.destination));
  // Slot 5 is the mask view, which is off by default.
  EXPECT_FALSE(layer.value<uint8_t>(5));
  EXPECT_FLOAT_EQ(layer.value<float>(6), 0.8f);   // opacity
  EXPECT_FLOAT_EQ(layer.value<float>(7), 0.8f);   // threshold
  EXPECT_FLOAT_EQ(layer.value<float>(8), 0.0f);   // low
  EXPECT_FLOAT_EQ(layer.value<float>(9), 0.81f);  // high
  EXPECT_FLOAT_EQ(layer.value<float>(10), 0.225f);
  // The power factor 1 / (0.5 + 0.5 + 1), where the second 0.5 comes from the lower limit of -0.5.
  EXPECT_FLOAT_EQ(layer.value<float>(11), 0.5f);
  EXPECT_FLOAT_EQ(layer.value<float>(12), 0.0f);
  EXPECT_FLOAT_EQ(layer.value<float>(13), 0.5f);
  EXPECT_EQ(layer.grid, grid(2, 1080));

  // Both functions take their limits from the same callback and must show the same pair.
  for (const char* function : {"kernel_halation_mask", "kernel_halation_contrast"}) {
    const auto& knee = one(run.recorder, function);
    EXPECT_FLOAT_EQ(knee.value<float>(2), 0.0f) << function;
    EXPECT_FLOAT_EQ(knee.value<float>(3), 0.81f) << function;
  }
  for (const auto* dilate : named(run.recorder, "kernel_dilate")) EXPECT_EQ(dilate->value<int>(2), 4);
  // Smoothness 0: the blends with an eroded layer would change nothing and do not run.
  EXPECT_TRUE(named(run.recorder, "kernel_erode").empty());
  EXPECT_TRUE(named(run.recorder, "kernel_blend").empty());
}

// Smoothness 0.4 brings in both erode and blend rounds, and 2160 lines force a reduction, so the
// complete chain runs.
TEST(HalationHost, SubPassesRunInOrderOnTheWorkingTextures) {
  State state = halation_state();
  state.halation.edge_blending.value = 40;
  Recorded run(state, 8, 2160);  // reduced to 4 x 1080
  // The check skips dispatches that are not listed: the two blurs after the contrast pass appear
  // only by one split and one merge each.
  EXPECT_TRUE(testing::runs_in_order(
      run.recorder, {"kernel_bilinear", "kernel_erode", "kernel_erode", "kernel_blend", "kernel_halation_mask",
                     "kernel_dilate", "kernel_dilate", "image_to_plane", "image_to_plane",
                     "kernel_convolve_horizontal4", "kernel_convolve_vertical4", "kernel_convolve_horizontal4",
                     "kernel_convolve_vertical4", "plane_to_image", "plane_to_image", "kernel_halation_contrast",
                     "image_to_plane", "plane_to_image", "image_to_plane", "plane_to_image", "kernel_erode",
                     "kernel_erode", "kernel_blend", "kernel_halation_layer"}));
  const auto& reduce = run.recorder.dispatches().front();
  EXPECT_TRUE(reduce.binds(0, run.source));
  EXPECT_EQ(reduce.grid, grid(4, 1080));
  // The reduction's output is the layer; the later bindings are compared with this texture.
  const auto layer_texture = reduce.at(1).texture;

  const auto& mask = one(run.recorder, "kernel_halation_mask");
  EXPECT_TRUE(mask.binds(0, run.source)) << "the mask reads the full frame";
  // The grid is that of the reduced mask texture, although the input has 2160 lines.
  EXPECT_EQ(mask.grid, grid(4, 1080));

  // One blend runs before the mask and one after the halo blurs. Both write the layer with the
  // same opacity, 40 giving 0.4.
  const auto blends = named(run.recorder, "kernel_blend");
  ASSERT_EQ(blends.size(), 2u);
  for (const auto* blend : blends) {
    EXPECT_FLOAT_EQ(blend->value<float>(4), 0.4f);
    EXPECT_EQ(blend->value<int>(6), 1) << "Catmull-Rom";
    EXPECT_TRUE(blend->binds(1, layer_texture));
    EXPECT_EQ(blend->library_path, "");
    EXPECT_FALSE(blend->waits);
  }
  // The first blend starts from the layer itself. The second starts from the full frame and lays
  // the eroded layer over it, so its overlay and its output are the same texture.
  EXPECT_TRUE(blends[0]->binds(0, layer_texture));
  EXPECT_TRUE(blends[1]->binds(0, run.source));
  EXPECT_TRUE(blends[1]->binds(2, layer_texture));

  const auto& layer = one(run.recorder, "kernel_halation_layer");
  EXPECT_TRUE(layer.binds(2, layer_texture));
  EXPECT_TRUE(layer.binds(4, mask.at(1).texture));
  // The halo blurs work in place, so the texture the contrast pass wrote is the one that arrives
  // here as the halo.
  EXPECT_TRUE(layer.binds(3, one(run.recorder, "kernel_halation_contrast").at(1).texture));
  EXPECT_EQ(layer.grid, grid(8, 2160));
}

// The radius must shrink with the frame: red is 0.174 + 1.6 = 1.774 here, against 2.574 at 1080
// lines.
TEST(HalationHost, RadiiFollowTheWorkingHeightAndTheControls) {
  // A 720-line frame keeps its size, so the ratio term is 720 / 1080.
  Recorded small(halation_state(), 2, 720);
  EXPECT_EQ(small.recorder.dispatches().front().grid, grid(2, 720));
  HalationKernel stage(queue(), halation_state(), make_texture(2, 720), nullptr, true, kernel_library());
  // Called directly because process() releases the textures at its end, after which the ratio
  // would fall back to 1.
  stage.alloc_textures();
  float red = 0, green = 0;
  stage.get_relations(red, green);
  EXPECT_FLOAT_EQ(red, 0.7734f * 0.225f + 2.4f * 720.0f / 1080.0f);
  EXPECT_FLOAT_EQ(green, 0.5f * red);

  struct Case {
    float high;
    size_t dilate;
  };
  // The first three cases follow the formula. The last two push it far out of range and expect the
  // bounds instead: 64, the longer side of the texture, and 0.
  for (const Case c : {Case{100, 4}, Case{80, 4}, Case{0, 6}, Case{-1e9f, 64}, Case{1e9f, 0}}) {
    State state = halation_state();
    state.halation.exposure.high.value = c.high;
    EXPECT_EQ(HalationKernel(queue(), state, nullptr, nullptr, true, kernel_library())
                  .get_dilate_size(TextureDesc::rgba32float(64, 32)),
              c.dilate)
        << c.high;
  }
}

// The stage points its base pass at the layer, yet a destination set from outside must be the one
// it returns. Only the source is missing in the run below, and that alone has to raise the error.
TEST(HalationHost, DestinationIsTheResultAndMissingTexturesNameThePass) {
  HalationKernel stage(queue(), halation_state(), nullptr, nullptr, true, kernel_library());
  const auto destination = make_texture(4, 4);
  stage.set_destination(destination);
  EXPECT_EQ(stage.get_destination(), destination);
  try {
    stage.process();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("HalationKernel"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace velumbra
