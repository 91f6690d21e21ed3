// The halation and bloom mixer's host side: which sub-stages run, what they and the mixing
// dispatch are given.

#include "engine/light/halation_bloom_mixer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ca/tests/stage_test_support.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::named;
using testing::one;
using testing::queue;

TEST(MixerHost, RunsTheEnabledStagesAndForcesTheirMaskViews) {
  struct Case {
    bool halation, bloom, halation_view, bloom_view;
  };
  // The second and third cases also switch on the view of a stage that is off, since the mixing
  // dispatch must still receive that flag unchanged.
  for (const Case c : {Case{true, true, true, false}, Case{true, false, false, true}, Case{false, true, true, true},
                       Case{false, false, false, false}}) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<bool>{c.halation, c.bloom, c.halation_view, c.bloom_view}));
    State state;
    state.halation.enabled = c.halation;
    state.bloom.enabled = c.bloom;
    state.halation.mask_view.mode = c.halation_view;
    state.bloom.mask_view.mode = c.bloom_view;
    const auto source = make_texture(6, 4), destination = make_texture(6, 4);
    HalationBloomMixer mixer(queue(), state, nullptr, nullptr, true, kernel_library());
    EXPECT_EQ(mixer.get_halation_mask_view(), c.halation_view);
    EXPECT_EQ(mixer.get_bloom_mask_view(), c.bloom_view);
    // The getters report what the caller asked for, while the mixer's own state has the bloom view
    // on and the halation view off in every case. The sub-stages work from these forced values, as
    // the checks on their dispatches show.
    EXPECT_TRUE(mixer.state().bloom.mask_view.mode);
    EXPECT_FALSE(mixer.state().halation.mask_view.mode);

    DispatchRecorder recorder;
    mixer.process(source, destination);
    EXPECT_EQ(named(recorder, "kernel_halation_layer").size(), c.halation ? 1u : 0u);
    EXPECT_EQ(named(recorder, "kernel_glowBlender").size(), c.bloom ? 1u : 0u);
    if (c.halation) {
      EXPECT_FALSE(one(recorder, "kernel_halation_layer").value<uint8_t>(5));
    }
    if (c.bloom) {
      EXPECT_TRUE(one(recorder, "kernel_glowBlender").value<uint8_t>(4));
    }

    // The mixing pass must be the last dispatch, since it reads the textures the sub-stages write.
    const auto& mix = recorder.dispatches().back();
    EXPECT_EQ(mix.function, "kernel_halation_bloom_mixer");
    EXPECT_TRUE(mix.binds(0, source));
    EXPECT_TRUE(mix.binds(1, destination));
    EXPECT_EQ(mix.value<uint8_t>(4), c.bloom);
    EXPECT_EQ(mix.value<uint8_t>(5), c.halation);
    // Slots 6 and 7 carry the caller's view choices, not the forced ones, with bloom before
    // halation as in slots 4 and 5.
    EXPECT_EQ(mix.value<uint8_t>(6), c.bloom_view);
    EXPECT_EQ(mix.value<uint8_t>(7), c.halation_view);
    // A stage's texture is its result when enabled, else the 1 x 1 texture of ones, never made.
    const auto stage_texture = [&](int index, bool enabled, const char* function) {
      // Binding 1 of a sub-stage's dispatch is its result, so a match shows that the mix reads
      // that very texture and not a copy.
      const auto& texture = mix.at(index).texture;
      if (enabled) {
        EXPECT_TRUE(one(recorder, function).binds(1, texture)) << function;
      } else {
        EXPECT_EQ(texture, texture::ones(queue())) << function;
      }
    };
    stage_texture(2, c.bloom, "kernel_glowBlender");
    stage_texture(3, c.halation, "kernel_halation_layer");
  }
}

// Neither the constructor nor process() is given a texture, so process() must throw. An exception
// of another type is not caught here and googletest reports it as a failure; if nothing is thrown,
// FAIL() ends the test.
TEST(MixerHost, MissingTexturesNameThePass) {
  HalationBloomMixer mixer(queue(), State(), nullptr, nullptr, true, kernel_library());
  try {
    mixer.process();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("HalationBloomMixer"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace velumbra
