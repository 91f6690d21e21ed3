/*
 * Pins down the values a default-constructed State holds and the arithmetic its small value types
 * perform, without running an image through anything. Table-driven tests read marks and ranges out
 * of a State into rows, then loop over them, streaming a label so a failure identifies its row.
 * The remaining tests check single fields, the threshold and bloom mappings, and that a copied
 * State keeps its values when its source changes. Each test builds its own State, so they can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/state.h"

namespace velumbra {
namespace {

// One row pairs the marks read from a State with the expected ones. The two marks are independent:
// Grain is included yet not enabled, while Blur is neither.
struct StageMarks {
  const char* stage;
  bool include;
  bool enabled;
  bool expected_include;
  bool expected_enabled;
};

TEST(State, DefaultIncludeAndEnabledMarks) {
  const State s;
  EXPECT_TRUE(s.enabled);
  const StageMarks stages[] = {
      {"Input", s.input.include, s.input.enabled, true, false},
      {"Input.camera", s.input.camera.include, s.input.camera.enabled, true, false},
      {"Input.ca_reduction", s.input.ca_reduction.include, s.input.ca_reduction.enabled, true,
       false},
      {"FilmProfile", s.film.include, s.film.enabled, true, true},
      {"Expand", s.expand.include, s.expand.enabled, true, true},
      {"Print", s.print.include, s.print.enabled, true, true},
      {"Print.color_head", s.print.color_head.include, s.print.color_head.enabled, true, true},
      {"Grain", s.grain.include, s.grain.enabled, true, false},
      {"Halation", s.halation.include, s.halation.enabled, true, false},
      {"Bloom", s.bloom.include, s.bloom.enabled, true, false},
      {"Vignette", s.vignette.include, s.vignette.enabled, true, false},
      {"FilmBreath", s.film_breath.include, s.film_breath.enabled, false, false},
      {"GateWeave", s.gate_weave.include, s.gate_weave.enabled, false, false},
      {"Blur", s.blur.include, s.blur.enabled, false, false},
      {"Output.false_colors", s.output.false_colors.include, s.output.false_colors.enabled, true,
       false},
  };
  for (const auto& stage : stages) {
    EXPECT_EQ(stage.include, stage.expected_include) << stage.stage;
    EXPECT_EQ(stage.enabled, stage.expected_enabled) << stage.stage;
  }
  // Checked outside the table because only one of the two marks is pinned for each of these.
  EXPECT_TRUE(s.output.include);
  EXPECT_TRUE(s.input.camera.exposure.enabled);
}

TEST(State, DefaultInputSpaceIsRec709WithIdentityTransformAndLut) {
  // Binding a const reference to a member of the temporary State keeps the whole temporary alive
  // until the test ends.
  const _VLBR_StreamSpace_& space = State().input.space;
  EXPECT_EQ(space.id, "rec_709_g22");
  EXPECT_EQ(space.name, "Rec.709");
  EXPECT_EQ(space.type, 0);
  EXPECT_FALSE(space.space_flag);
  EXPECT_TRUE(space.function_is_identity);
  const math::float4x4 identity = arma::eye<arma::fmat>(4, 4);
  // A tolerance of 0.0f makes this an exact comparison, so even a rounding-sized deviation from
  // identity fails.
  EXPECT_TRUE(arma::approx_equal(space.first_matrix, identity, "absdiff", 0.0f));
  EXPECT_TRUE(arma::approx_equal(space.second_matrix, identity, "absdiff", 0.0f));
  EXPECT_FALSE(space.gamma.enabled);
  EXPECT_FALSE(space.curve_parameters.enabled);
  const auto& identity_lut = stream_space_transform_lut_identity();
  // The flag and the LUTs are checked separately, since a set flag alone would not show that the
  // LUTs match the identity pair.
  EXPECT_TRUE(space.lut_is_identity);
  EXPECT_EQ(space.forward_lut, identity_lut.forward_lut);
  EXPECT_EQ(space.inverse_lut, identity_lut.inverse_lut);
}

TEST(State, DefaultsThatAreNotSliders) {
  const State s;
  for (const State::CLutFile* profile : {&s.input.camera.profile, &s.film.profile}) {
    EXPECT_FALSE(profile->is_exist);
    EXPECT_TRUE(profile->normalize);
    // This is 2^64 - 1, the largest unsigned 64-bit value, and the default for all three hashes
    // while no profile exists.
    EXPECT_EQ(profile->id_hash, 18446744073709551615ull);
    EXPECT_EQ(profile->path_hash, 18446744073709551615ull);
    EXPECT_EQ(profile->cache_dir_hash, 18446744073709551615ull);
  }
  EXPECT_EQ(s.print.print_model, 200);
  EXPECT_EQ(s.print.color_head.blending.mode, VLBR_BlendingModeNormal);
  EXPECT_EQ(s.expand.value.mode, 0);
  EXPECT_EQ(s.expand.value.impact, 1.0f);
  EXPECT_EQ(s.grain.blur_mode, 1);
  EXPECT_EQ(s.export_options.options.resolution, 1);
  EXPECT_TRUE(s.export_options.enabled.input);
  EXPECT_FALSE(s.export_options.enabled.grain || s.export_options.enabled.gate_weave);
  EXPECT_EQ(s.film_breath.period, 3);
  EXPECT_EQ(s.gate_weave.length, 24);
  EXPECT_EQ(s.gate_weave.scale, 1.0f);
}

// The limits initialise in the order value, input minimum, input maximum, output minimum, output
// maximum.
struct Mapping {
  const char* name;
  State::Limits limits;
  float expected;
};

// The expected mapping is out_min + (value - in_min) / (in_max - in_min) * (out_max - out_min).
// For {-50, 0, 100, 0, 2} that is 0 + (-0.5) * 2 = -1, so out-of-range input extrapolates. An
// empty input range has to bypass the division and yield out_min.
TEST(State, LimitsMapValuesLinearlyIntoTheOutputRange) {
  const State s;
  const Mapping cases[] = {
      {"80 in [0, 100] -> [0, 1]", {80, 0, 100, 0, 1}, 0.8f},
      {"Grain.resolution_factor default (range runs down)", s.grain.resolution_factor, 4.005f},
      {"Halation.power default", s.halation.power, 0.5f},
      {"Vignette.exposure default", s.vignette.exposure, 0.4375f},
      {"Print.tonal_contrast default", s.print.tonal_contrast, 0.0f},
      {"Print.tonal_contrast at its minimum", {-50, -50, 50, -0.5f, 0.5f}, -0.5f},
      {"GateWeave.rotate impact default", s.gate_weave.rotate.impact, 0.0005f},
      {"no clamping above the range", {150, 0, 100, 0, 1}, 1.5f},
      {"no clamping below the range", {-50, 0, 100, 0, 2}, -1.0f},
      {"empty range gives out_min", {5, 3, 3, 0.25f, 1}, 0.25f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(c.limits.get_normalized_value(), c.expected) << c.name;
    // get_value returns the raw setting, unmapped and unclamped: 150 in [0, 100] stays 150.
    EXPECT_EQ(c.limits.get_value(), c.limits.value) << c.name;
  }
}

TEST(State, ThresholdAndBloomMappings) {
  // The upper threshold falls linearly from 1.0 at the range minimum to 0.5 at the maximum: 80 in
  // [0, 100] gives 1 - 0.5 * 0.8 = 0.6. The empty range {7, 7, 7} gives 1.0, as the minimum does.
  const struct {
    State::Threshold threshold;
    float upper;
  } thresholds[] = {
      {{80, 0, 100}, 0.6f}, {{100, 0, 100}, 0.5f}, {{0, 0, 100}, 1.0f}, {{7, 7, 7}, 1.0f}};
  for (const auto& c : thresholds)
    EXPECT_FLOAT_EQ(c.threshold.get_upper(), c.upper) << c.threshold.upper_value;

  State::Bloom bloom;
  EXPECT_FLOAT_EQ(bloom.bloom.thresholds.get_upper(), 0.6f);
  EXPECT_FLOAT_EQ(bloom.bloom.get_diffusion_depth(), 3.6f);
  EXPECT_FLOAT_EQ(bloom.get_smoothness(), 10.8f);
  // The getters must follow a direct write to the field, with no update call in between.
  // Smoothness is three times the diffusion depth in both states: 3 * 3.6 = 10.8 and 3 * 12 = 36.
  bloom.bloom.diffusion_amount.value = 100;
  EXPECT_FLOAT_EQ(bloom.bloom.get_diffusion_depth(), 12.0f);
  EXPECT_FLOAT_EQ(bloom.get_smoothness(), 36.0f);
}

TEST(State, CopySharesNothingWithItsSource) {
  State source;
  // A short string may sit inside the string object, where addresses differ in any case; a
  // heap-sized one makes the data() comparison below meaningful.
  source.input.space.id = "a_space_id_long_enough_to_live_on_the_heap";
  source.grain.amount.value = 42;
  const State copy = source;

  EXPECT_NE(copy.input.space.id.data(), source.input.space.id.data());
  EXPECT_NE(copy.input.space.first_matrix.memptr(), source.input.space.first_matrix.memptr());
  // Changing the source after the copy shows that the copy's values do not follow it.
  source.input.space.id = "other";
  source.input.space.first_matrix.zeros();
  source.grain.amount.value = 0;

  EXPECT_EQ(copy.input.space.id, "a_space_id_long_enough_to_live_on_the_heap");
  // The last diagonal element of the default identity matrix; it would read 0 if the copy saw the
  // zeroed source.
  EXPECT_EQ(copy.input.space.first_matrix(3, 3), 1.0f);
  EXPECT_EQ(copy.grain.amount.value, 42.0f);
  EXPECT_EQ(copy.input.space.forward_lut.data, source.input.space.forward_lut.data);
}

}  // namespace
}  // namespace velumbra
