// The bloom stage's host side: emitter options, working sizes, sub-pass order and arguments.

#include "engine/light/film_bloom_kernel.h"

#include <gtest/gtest.h>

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

// Everything but the enabled flag keeps its default, so the numbers expected below are tied to the
// defaults of State.
State bloom_state() {
  State state;
  state.bloom.enabled = true;
  return state;
}

// Reads settings only, so the stage needs no textures. The inverse mask radius follows from the
// depth, 32 * 3.6 = 115.2, and fails together with it if the default depth changes.
TEST(BloomHost, DefaultsGiveTheWorkedEmitterOptions) {
  const FilmBloomKernel stage(queue(), bloom_state(), nullptr, nullptr, true, kernel_library());
  const auto options = stage.get_emitter_options();
  EXPECT_FLOAT_EQ(options.threshold, 0.6f);
  EXPECT_FLOAT_EQ(options.diffusion_depth, 3.6f);
  EXPECT_FLOAT_EQ(options.brightness, 0.275f);
  EXPECT_FLOAT_EQ(options.inverse_mask_radius, 115.2f);
  EXPECT_FLOAT_EQ(options.falloff, 0.8f);
  EXPECT_FLOAT_EQ(bloom_state().bloom.get_smoothness(), 10.8f);
}

// A source of 2160 lines is twice the working height, which makes full-size and reduced passes
// tell apart by their grids: 8 x 2160 against 4 x 1080.
TEST(BloomHost, SubPassesRunInOrderWithTheirArguments) {
  State state = bloom_state();
  // Switched on so that the flag in slot 4 of the last blend is seen to come from the state.
  state.bloom.mask_view.mode = true;
  const auto source = make_texture(8, 2160), destination = make_texture(8, 2160);
  DispatchRecorder recorder;
  FilmBloomKernel(queue(), state, nullptr, nullptr, true, kernel_library()).process(source, destination);

  // The list names the order, not every dispatch: the edge finder alone runs at least four
  // kernel_convolve2_line passes, as the index 3 used further down shows.
  EXPECT_TRUE(testing::runs_in_order(
      recorder, {"kernel_box_average", "kernel_derivative_edges", "kernel_convolve2_line", "kernel_glowUpperThreshold",
                 "kernel_glowReveresedEdges", "kernel_convolve2_line", "kernel_glowBrightness",
                 "kernel_glowBlendInverseMask", "kernel_glowMaskBlender", "kernel_convolve2_line",
                 "kernel_glowBlender"}));
  // The reduction comes first, and its output in slot 1 identifies the working texture for the
  // checks that follow.
  const auto& reduce = recorder.dispatches().front();
  EXPECT_TRUE(reduce.binds(0, source));
  EXPECT_EQ(reduce.grid, grid(4, 1080));
  const auto working = reduce.at(1).texture;
  // These two passes have an empty library path and do not wait, although the stage was given a
  // library and told to wait.
  for (const char* installed : {"kernel_box_average", "kernel_glowReveresedEdges"}) {
    const auto& d = one(recorder, installed);
    EXPECT_EQ(d.library_path, "") << installed;
    EXPECT_FALSE(d.waits) << installed;
  }

  const auto& threshold = one(recorder, "kernel_glowUpperThreshold");
  EXPECT_TRUE(threshold.binds(0, working));
  EXPECT_FLOAT_EQ(threshold.value<float>(2), 0.6f);
  EXPECT_FLOAT_EQ(threshold.value<float>(3), 0.8f);
  // The emitter's first pass already writes the texture that the mask blender and the final blend
  // read later.
  const auto emitter = threshold.at(1).texture;
  EXPECT_TRUE(one(recorder, "kernel_glowReveresedEdges").value<uint8_t>(2));
  EXPECT_FLOAT_EQ(one(recorder, "kernel_glowBrightness").value<float>(2), 0.6875f);
  const auto& inverse = one(recorder, "kernel_glowBlendInverseMask");
  EXPECT_TRUE(inverse.binds(2, one(recorder, "kernel_glowReveresedEdges").at(1).texture));

  const auto& masked = one(recorder, "kernel_glowMaskBlender");
  // Emitter in, working texture out: the masked light replaces the reduced frame, which no later
  // pass needs.
  EXPECT_TRUE(masked.binds(0, emitter));
  EXPECT_TRUE(masked.binds(1, working));
  // The edge map: the last pass of the edge finder's second blur writes it.
  EXPECT_TRUE(masked.binds(2, named(recorder, "kernel_convolve2_line")[3]->at(1).texture)) << "the edge map";
  // The final blend takes the original source in slot 2 and the emitter in slot 3, next to the
  // blurred glow in slot 0.
  const auto& blend = one(recorder, "kernel_glowBlender");
  EXPECT_TRUE(blend.binds(1, destination));
  EXPECT_TRUE(blend.binds(2, source));
  EXPECT_TRUE(blend.binds(3, emitter));
  EXPECT_TRUE(blend.value<uint8_t>(4));
  EXPECT_FLOAT_EQ(blend.value<float>(5), 0.8f);
  EXPECT_FLOAT_EQ(blend.value<float>(6), 0.8f);
  EXPECT_FLOAT_EQ(blend.value<float>(7), 1.0f);
  // The grid follows the destination, while the glow in slot 0 is still at half height and gets
  // enlarged by this dispatch.
  EXPECT_EQ(blend.grid, grid(8, 2160));
  EXPECT_EQ(blend.at(0).texture->get_height(), 1080u);
}

// 720 lines are below the working limit, so the first dispatch covers the frame's own size and
// nothing is scaled up.
TEST(BloomHost, SmallFramesKeepTheirSize) {
  DispatchRecorder recorder;
  FilmBloomKernel(queue(), bloom_state(), nullptr, nullptr, true, kernel_library())
      .process(make_texture(4, 720), make_texture(4, 720));
  EXPECT_EQ(recorder.dispatches().front().grid, grid(4, 720));
}

// The texture is null before the first run, survives a second run with other textures of the same
// size, and is replaced once the width changes from 6 to 5.
TEST(BloomHost, EmitterKeepsItsInverseMaskTextureForEqualSources) {
  FilmBloomEmitterKernel emitter(queue(), {0.6f, 2, 0.2f, 4, 0.5f}, nullptr, nullptr, true, kernel_library());
  EXPECT_EQ(emitter.get_resampled_texture(), nullptr);
  DispatchRecorder recorder;
  emitter.process(make_texture(6, 4), make_texture(6, 4));
  const auto kept = emitter.get_resampled_texture();
  emitter.process(make_texture(6, 4), make_texture(6, 4));
  EXPECT_EQ(emitter.get_resampled_texture(), kept);
  emitter.process(make_texture(5, 4), make_texture(5, 4));
  EXPECT_NE(emitter.get_resampled_texture(), kept);
  EXPECT_EQ(emitter.get_resampled_texture()->get_width(), 5u);

  // The fourth option is the inverse mask radius. The 99 passed here does not reach the existing
  // mask, which holds on to the 4 given at construction.
  emitter.update_options({0.9f, 1, 0.4f, 99, 0.1f});
  EXPECT_FLOAT_EQ(emitter.get_inverse_mask()->get_radius(), 4.0f) << "the inverse mask keeps its radius";
}

// The pass name in the message tells which stage of a chain lacked its textures, so the text is
// checked and not just the type.
TEST(BloomHost, MissingTexturesNameThePass) {
  FilmBloomKernel stage(queue(), bloom_state(), nullptr, nullptr, true, kernel_library());
  try {
    stage.process();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("FilmBloomKernel"), std::string::npos) << e.what();
  }
  EXPECT_THROW(FilmBloomEmitterKernel(queue(), {}, nullptr, nullptr, true, kernel_library()).process(),
               std::runtime_error);
}

}  // namespace
}  // namespace velumbra
