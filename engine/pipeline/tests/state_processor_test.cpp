/*
 * Runs a StateProcessor over States and checks both what it writes into them and how far its
 * random curves have moved. The processor edits the State in place and keeps its curves between
 * calls, so the tests hand it a fresh copy of the host values for each frame where drift must not
 * pile up. A curve's first value is its base, which is why drift only shows from the second call
 * on. Fixed seeds make each run repeat the same drift.
 */
#include "engine/pipeline/state_processor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velumbra {
namespace {

// The counter lives inside the returned lambda, so each processor built from a new call draws 7,
// 8, 9 and so on, whatever other tests have drawn.
CurveSeedSource fixed_seeds() {
  return [n = 7u]() mutable { return n++; };
}

TEST(StateProcessor, FirstCallReturnsTheBasesAndZoomsForTheWeaveRange) {
  State state;
  state.film_breath.include = state.film_breath.enabled = true;
  state.gate_weave.include = state.gate_weave.enabled = true;
  state.print.exposure = 0.3f;
  state.print.color_head.yellow.value = 10;
  // process overwrites the State it is given, so the values to compare with are copied first.
  const State before = state;
  StateProcessor processor(fixed_seeds());
  processor.process(state);
  EXPECT_EQ(state.print.exposure, before.print.exposure);
  EXPECT_EQ(state.print.tonal_contrast.value, before.print.tonal_contrast.value);
  EXPECT_EQ(state.print.color_head.yellow.value, 10);
  EXPECT_EQ(state.gate_weave.translate_x, 0.0f);
  EXPECT_EQ(state.gate_weave.translate_y, 0.0f);
  EXPECT_EQ(state.gate_weave.angle, 0.0f);
  // The zoom follows from the range the weave may reach, not from the current offset, which is
  // still 0. With a range of 0.00025 the root is about 0.01581, and 1 / 1.01581 gives about
  // 0.98443.
  EXPECT_NEAR(state.gate_weave.scale, 1.0f / (std::sqrt(0.00025f) + 1.0f), 1e-6f);
  EXPECT_NEAR(state.gate_weave.scale, 0.98443f, 1e-5f);
  EXPECT_FLOAT_EQ(processor.curve(StateProcessor::gate_weave_x)->get_max(), 0.00025f);
  EXPECT_FLOAT_EQ(processor.curve(StateProcessor::gate_weave_angle)->get_min(), -0.0005f);
}

// Which values the second call changes and which curves advance, over the four switches.
TEST(StateProcessor, EnabledFlagsDecideWhatChangesAndWhatAdvances) {
  // kept means equal to the host's value, reset means the neutral value, and drifted means
  // different from both.
  enum Outcome { kept, drifted, reset };
  struct Case {
    bool print, head, breath, weave;
    Outcome print_values, head_values;
    bool print_curves, head_curves;
  };
  // A group's curves advance when its own switch or film breath is on, but its values drift only
  // with film breath. With both off, the values are reset and the curves stand still.
  const Case cases[] = {
      {true, true, true, true, drifted, drifted, true, true},
      {true, true, false, false, kept, kept, true, true},
      {false, false, true, false, drifted, drifted, true, true},
      {false, false, false, true, reset, reset, false, false},
      {true, false, false, false, kept, reset, true, false},
      {false, true, false, false, reset, kept, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "print " << c.print << ", colour head " << c.head << ", film breath "
                                    << c.breath << ", gate weave " << c.weave);
    State host;
    host.print.enabled = c.print;
    host.print.color_head.enabled = c.head;
    host.film_breath.include = host.film_breath.enabled = c.breath;
    host.gate_weave.include = host.gate_weave.enabled = c.weave;
    host.print.exposure = 0.3f;
    host.print.tonal_contrast.value = 5;
    host.print.color_head.yellow.value = 10;
    host.print.color_head.magenta.value = -4;
    host.print.color_head.cyan.value = 2;
    host.print.color_head.preserve_density = true;

    StateProcessor processor(fixed_seeds());
    State state = host;
    // The first call yields only the bases, so a second one is needed before drifted can be told
    // from kept.
    processor.process(state);
    state = host;  // freshly folded host values on every call
    processor.process(state);

    const auto check = [](Outcome outcome, float value, float host_value, float reset_value) {
      switch (outcome) {
        case kept: EXPECT_EQ(value, host_value); break;
        case drifted: EXPECT_NE(value, host_value); EXPECT_NE(value, reset_value); break;
        case reset: EXPECT_EQ(value, reset_value); break;
      }
    };
    if (c.print_values == drifted && !c.print) {
      // Film breath alone sets the print values to the drift itself.
      EXPECT_NE(state.print.exposure, 0.0f);
      // The bound is far below the host's exposure of 0.3, so it also shows that a switched-off
      // print record adds nothing to the drift.
      EXPECT_LT(std::abs(state.print.exposure), 0.02f);
    } else {
      check(c.print_values, state.print.exposure, 0.3f, 0.0f);
      check(c.print_values, state.print.tonal_contrast.value, 5.0f, 0.0f);
    }
    check(c.head_values, state.print.color_head.yellow.value, 10.0f, 0.0f);
    check(c.head_values, state.print.color_head.cyan.value, 2.0f, 0.0f);
    // A reset colour head is left included and enabled with zero values, and the preserve_density
    // the host had set is cleared.
    if (c.head_values == reset) {
      EXPECT_TRUE(state.print.color_head.include);
      EXPECT_TRUE(state.print.color_head.enabled);
      EXPECT_FALSE(state.print.color_head.preserve_density);
    }

    // The step counts the values taken in the current cycle: 2 after both calls, 0 for a curve
    // that was never advanced.
    const auto steps = [&](StateProcessor::Curve curve) { return processor.curve(curve)->get_step(); };
    EXPECT_EQ(steps(StateProcessor::print_exposure), c.print_curves ? 2 : 0);
    EXPECT_EQ(steps(StateProcessor::print_tonal_contrast), c.print_curves ? 2 : 0);
    for (auto curve : {StateProcessor::color_head_yellow, StateProcessor::color_head_magenta,
                       StateProcessor::color_head_cyan}) {
      EXPECT_EQ(steps(curve), c.head_curves ? 2 : 0);
    }
    for (auto curve : {StateProcessor::gate_weave_x, StateProcessor::gate_weave_y, StateProcessor::gate_weave_angle}) {
      EXPECT_EQ(steps(curve), 2);  // the weave curves always advance
    }

    if (c.weave) {
      EXPECT_NE(state.gate_weave.translate_x, 0.0f);
      EXPECT_NE(state.gate_weave.angle, 0.0f);
      EXPECT_LT(state.gate_weave.scale, 1.0f);
    } else {
      // With the weave off, its curves still move but the State gets the neutral transform: no
      // shift, no turn and scale 1.
      EXPECT_EQ(state.gate_weave.translate_x, 0.0f);
      EXPECT_EQ(state.gate_weave.translate_y, 0.0f);
      EXPECT_EQ(state.gate_weave.angle, 0.0f);
      EXPECT_EQ(state.gate_weave.scale, 1.0f);
    }
  }
}

TEST(StateProcessor, ChangedRangeRestartsOnlyThatCurve) {
  State state;
  state.gate_weave.include = state.gate_weave.enabled = true;
  StateProcessor processor(fixed_seeds());
  for (int i = 0; i < 3; ++i) {
    // The copy takes the processor's writes, so the settings in state stay the same for all three
    // frames and no curve restarts early.
    State frame = state;
    processor.process(frame);
  }
  state.gate_weave.translate_curve_x.impact.value = 50;
  // This changes in the same call as the x range. If it altered the curves' ranges too, y and
  // angle would restart and their steps would be 1 instead of 4.
  state.gate_weave.impact.value = 40;  // rescales only
  processor.process(state);
  EXPECT_EQ(processor.curve(StateProcessor::gate_weave_x)->get_step(), 1);
  EXPECT_EQ(processor.curve(StateProcessor::gate_weave_y)->get_step(), 4);
  EXPECT_EQ(processor.curve(StateProcessor::gate_weave_angle)->get_step(), 4);
  // Five times the 0.00025 that the default settings give.
  EXPECT_FLOAT_EQ(processor.curve(StateProcessor::gate_weave_x)->get_max(), 0.00125f);
}

TEST(StateProcessor, PeriodAndLengthOfNoSizeAreRaised) {
  State state;
  state.film_breath.include = state.film_breath.enabled = true;
  state.film_breath.period = 0;
  state.film_breath.length = -3;
  StateProcessor processor(fixed_seeds());
  for (int i = 0; i < 4; ++i) {
    State frame = state;
    processor.process(frame);
    EXPECT_TRUE(std::isfinite(frame.print.exposure));
    // The first call sees period 0 and length -3, and the next three see periods 0, -1 and -2. A
    // curve divides its step by the period, so an unraised 0 could make the exposure non-finite.
    state.film_breath.period = -i;  // through set as well as the constructor
  }
}

}  // namespace
}  // namespace velumbra
