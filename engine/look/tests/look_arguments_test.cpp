// What each film-look pass hands its compute function: function name, every argument index with
// its bytes, and the grid, recorded without reading pixels. Dispatches run too
// (record_and_run), so a value whose size does not match the kernel's signature fails here.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/look/gate_weave_kernel.h"
#include "engine/look/print_kernels.h"
#include "engine/look/vignette_kernel.h"
#include "gpu/testing/dispatch_recorder.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

using testing::bytes_of;
using testing::Dispatch;
using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;

using Bytes = std::vector<uint8_t>;
using Table = std::vector<std::pair<int, Bytes>>;

// The dispatch binds `source` at 0, `destination` at 1 and exactly the table's bytes from 2 on.
void expect_arguments(const Dispatch& d, const std::shared_ptr<TextureHolder>& source,
                      const std::shared_ptr<TextureHolder>& destination, const Table& table) {
  EXPECT_TRUE(d.binds(0, source)) << d.function;
  EXPECT_TRUE(d.binds(1, destination)) << d.function;
  // The count closes the table: an argument bound at an index the table leaves out would pass the
  // byte checks below, but not this one. The film print has 6 entries, so 8 arguments are
  // expected.
  EXPECT_EQ(d.arguments.size(), table.size() + 2) << d.function;
  for (const auto& [index, bytes] : table) EXPECT_EQ(d.bytes(index), bytes) << d.function << " argument " << index;
}

// Builds a pass, processes it once and returns the recorded dispatch by value, so the result
// outlives both the pass and the recorder. The recorder is created first so that it is in place
// when process() runs. This suits passes with a single dispatch; the gate weave makes two and is
// tested with a recorder of its own.
template <typename Pass>
Dispatch run(const State& state, const std::shared_ptr<TextureHolder>& source,
             const std::shared_ptr<TextureHolder>& destination) {
  DispatchRecorder recorder(DispatchRecorder::Mode::record_and_run);
  Pass pass(queue(), state, source, destination, true, kernel_library());
  pass.process();
  return recorder.only();
}

// Source and destination differ in both width and height, so a grid of 5 x 3 can only have come
// from the destination. GoogleTest builds the fixture anew for each test, so no texture is shared
// between tests.
class LookArguments : public ::testing::Test {
 protected:
  std::shared_ptr<TextureHolder> source = make_texture(6, 4);
  std::shared_ptr<TextureHolder> destination = make_texture(5, 3);
};

TEST_F(LookArguments, FilmPrintAtDefaultsAndAtAnEditedState) {
  Dispatch d = run<FilmPrintKernel>(State{}, source, destination);
  EXPECT_EQ(d.function, "kernel_film_print");
  EXPECT_EQ(d.grid, (CommandEncoder::Size{5, 3, 1}));
  // The density 4 and the model 200 are handed over even though the default pass is neutral. Index
  // 3 is a single byte because the switch is a bool.
  expect_arguments(d, source, destination,
                   {{2, bytes_of(0.0f)}, {3, Bytes{0}}, {4, bytes_of(0.0f)}, {5, bytes_of(4.0f)},
                    {6, bytes_of(0.0f)}, {7, bytes_of(int32_t{200})}});

  State state;
  state.print.exposure = 1.5f;
  state.print.print_film_emulation = true;
  state.print.tonal_contrast.value = 25;  // -50..50 onto -0.5..0.5
  state.print.print_density = 3.25f;
  state.print.color_density.value = -50;  // -100..100 onto -1..1
  state.print.print_model = static_cast<VLBR_PrintExposureModel>(123);  // only a preset sets it
  d = run<FilmPrintKernel>(state, source, destination);
  // The expected floats 1.5, 0.25, 3.25 and -0.5 all have exact binary forms, which suits a
  // comparison by bytes.
  expect_arguments(d, source, destination,
                   {{2, bytes_of(1.5f)}, {3, Bytes{1}}, {4, bytes_of(0.25f)}, {5, bytes_of(3.25f)},
                    {6, bytes_of(-0.5f)}, {7, bytes_of(int32_t{123})}});
}

TEST_F(LookArguments, ColorHeadAtDefaultsAndAtAnEditedState) {
  Dispatch d = run<ColorHeadKernel>(State{}, source, destination);
  EXPECT_EQ(d.function, "kernel_color_head");
  EXPECT_EQ(d.grid, (CommandEncoder::Size{5, 3, 1}));
  // Exposure preservation and opacity start at full, 1.0, while the three filters start at 0.
  expect_arguments(d, source, destination,
                   {{2, bytes_of(0.0f)}, {3, bytes_of(0.0f)}, {4, bytes_of(0.0f)}, {5, bytes_of(1.0f)},
                    {6, bytes_of(1.0f)}, {7, bytes_of(1.0f)}, {8, bytes_of(int32_t{0})}});

  State state;
  State::ColorHead& head = state.print.color_head;
  head.yellow.value = 25;  // -50..50 onto -1..1
  head.magenta.value = -25;
  head.cyan.value = 50;
  head.preserve_exposure.value = 40;
  head.blending.opacity.value = 75;
  head.preserve_density = true;  // the kernel's mode 2, not 1
  d = run<ColorHeadKernel>(state, source, destination);
  // The three filters get different values, so two swapped indices would show. Index 5 stays 1
  // because no control feeds it.
  const Table edited = {{2, bytes_of(0.5f)}, {3, bytes_of(-0.5f)}, {4, bytes_of(1.0f)}, {5, bytes_of(1.0f)},
                        {6, bytes_of(0.4f)}, {7, bytes_of(0.75f)}, {8, bytes_of(int32_t{2})}};
  expect_arguments(d, source, destination, edited);

  // The blending mode and the gang belong to the parameter page.
  head.blending.mode = VLBR_BlendingModeLuma;
  head.colors_gang = true;
  // The reference head still points into state, so this run sees both edits and is held to the
  // unchanged table.
  expect_arguments(run<ColorHeadKernel>(state, source, destination), source, destination, edited);
}

TEST_F(LookArguments, SaturationHandsAConstantZeroBeforeTheSaturation) {
  Dispatch d = run<FilmSaturationKernel>(State{}, source, destination);
  EXPECT_EQ(d.function, "kernel_film_saturation");
  EXPECT_EQ(d.grid, (CommandEncoder::Size{5, 3, 1}));
  // The default saturation is 1, so a swap of indices 2 and 3 would show here already.
  expect_arguments(d, source, destination, {{2, bytes_of(0.0f)}, {3, bytes_of(1.0f)}});

  State state;
  state.print.saturation.value = 30;
  expect_arguments(run<FilmSaturationKernel>(state, source, destination), source, destination,
                   {{2, bytes_of(0.0f)}, {3, bytes_of(0.3f)}});
}

TEST_F(LookArguments, ExpandHandsPointsInHundredthsIgnoringTheirRanges) {
  Dispatch d = run<FilmExpandKernel>(State{}, source, destination);
  EXPECT_EQ(d.function, "kernel_film_expand");
  EXPECT_EQ(d.grid, (CommandEncoder::Size{5, 3, 1}));
  expect_arguments(d, source, destination,
                   {{2, bytes_of(0.0f)}, {3, bytes_of(1.0f)}, {4, bytes_of(1.0f)}, {5, bytes_of(int32_t{0})}});

  State state;
  // The ranges are made useless on purpose, one reversed and one empty, so that any scaling by
  // them would change the result. The points must still arrive as 12 / 100 and 120 / 100.
  state.expand.blacks = {12, 500, -500};  // min and max play no part
  state.expand.whites = {120, 0, 0};
  state.expand.value = {VLBR_BlendingModeLuma, 0.5f};
  expect_arguments(run<FilmExpandKernel>(state, source, destination), source, destination,
                   {{2, bytes_of(12 / 100.0f)}, {3, bytes_of(1.2f)}, {4, bytes_of(0.5f)}, {5, bytes_of(int32_t{1})}});
}

// One pass is updated and processed twice. A value read only at construction would give 1.0 in
// both dispatches, and one read only at the first dispatch would give 0.5 twice.
TEST_F(LookArguments, PassesReadTheNewestStateAtEachDispatch) {
  DispatchRecorder recorder;
  FilmSaturationKernel pass(queue(), State{}, source, destination, true, kernel_library());
  State state;
  state.print.saturation.value = 50;
  pass.update_state(state);
  pass.process();
  state.print.saturation.value = 20;
  pass.update_state(state);
  pass.process();
  // Fatal on a mismatch, because the next lines index the list and would read past its end if a
  // dispatch were absent.
  ASSERT_EQ(recorder.dispatches().size(), 2u);
  EXPECT_EQ(recorder.dispatches()[0].value<float>(3), 0.5f);
  EXPECT_EQ(recorder.dispatches()[1].value<float>(3), 0.2f);
}

// Vignette: indices 2 (centre), 3 and 4 (gradient edges), 5 (exposure), 6 (ratio), 7 (opacity).
Table vignette_table(float cx, float cy, float inner, float outer, float exposure, float ratio, float opacity) {
  // The centre is one argument of two floats; the other five are a float each.
  return {{2, bytes_of(math::float2{cx, cy})}, {3, bytes_of(inner)}, {4, bytes_of(outer)}, {5, bytes_of(exposure)},
          {6, bytes_of(ratio)},                {7, bytes_of(opacity)}};
}

TEST_F(LookArguments, VignetteAtDefaultsAndAtAnEditedState) {
  Dispatch d = run<VignetteKernel>(State{}, source, destination);
  EXPECT_EQ(d.function, "kernel_vignette");
  EXPECT_EQ(d.grid, (CommandEncoder::Size{5, 3, 1}));
  EXPECT_EQ(d.bytes(2).size(), 8u);
  // The default edges follow the same rule as the edited ones below, size minus and plus feather:
  // 0.5 - 1 = -0.5 and 0.5 + 1 = 1.5.
  expect_arguments(d, source, destination, vignette_table(0.5f, 0.5f, -0.5f, 1.5f, -0.25f, 0.0f, 1.0f));

  State state;
  State::Vignette& v = state.vignette;
  v.gradient.size.value = 60;
  v.gradient.feather.value = 25;
  v.exposure.value = -1.5f;  // stops, handed over as they are
  // Each coordinate runs over -1..1 and is handed over as (c + 1) / 2, so 0.5 becomes 0.75 and
  // -0.5 becomes 0.25.
  v.position.coord = {0.5f, -0.5f};
  // 50 becomes 0.75 in the first step and 0.5 in the second.
  v.ratio.value = 50;  // -100..100 onto 0..1, then onto -1..1
  v.opacity.value = 80;
  // The edges are written as float sums because the comparison is by bytes: a literal such as
  // 0.35f may differ from 0.6f - 0.25f in the last bit.
  expect_arguments(run<VignetteKernel>(state, source, destination), source, destination,
                   vignette_table(0.75f, 0.25f, 0.6f - 0.25f, 0.6f + 0.25f, -1.5f, 0.5f, 0.8f));
}

TEST_F(LookArguments, VignettePreviewsAndCentreAndRatioLimits) {
  State state;
  State::Vignette& v = state.vignette;
  v.gradient.size.value = 60;
  v.gradient.feather.value = 25;
  v.exposure.value = 1.0f;
  v.opacity.value = 40;

  // Exposure 1 and opacity 0.4 give way to -3 and 1, while the edges still come from size 60 and
  // feather 25.
  v.mask_view.mode = true;  // only exposure and opacity are replaced
  expect_arguments(run<VignetteKernel>(state, source, destination), source, destination,
                   vignette_table(0.5f, 0.5f, 0.6f - 0.25f, 0.6f + 0.25f, -3.0f, 0.0f, 1.0f));
  v.mask_view.mode = false;
  // Here size and feather are ignored as well: the edges become 0 and 0.5. The coordinates (-1,
  // -1) give the centre (0, 0).
  v.position.in_progress = true;  // dragging: fixed gradient too, at the current centre
  v.position.coord = {-1, -1};
  expect_arguments(run<VignetteKernel>(state, source, destination), source, destination,
                   vignette_table(0.0f, 0.0f, 0.0f, 0.5f, -3.0f, 0.0f, 1.0f));
  // Both previews are off again, so the checks below see the controls themselves.
  v.position.in_progress = false;

  v.position.coord = {1, 1};
  EXPECT_EQ(run<VignetteKernel>(state, source, destination).bytes(2), bytes_of(math::float2{1, 1}));
  // The ends and the middle of the slider: -100 goes to 0 and then -1, 0 to 0.5 and then 0, 100 to
  // 1 and then 1.
  for (auto [value, ratio] : {std::pair{-100.0f, -1.0f}, {0.0f, 0.0f}, {100.0f, 1.0f}}) {
    v.ratio.value = value;
    EXPECT_EQ(run<VignetteKernel>(state, source, destination).value<float>(6), ratio) << value;
  }
}

// Inherits the 6 x 4 source and the 5 x 3 destination, which serves here as the destination of
// another size.
class GateWeaveArguments : public LookArguments {
 protected:
  // A destination of the source's size, as the pipeline runs it (in place or not).
  std::shared_ptr<TextureHolder> frame = make_texture(6, 4);

  static State weaving() {
    State state;
    state.gate_weave = {};
    // The four values all differ, so two arguments bound in each other's place would be noticed.
    state.gate_weave.scale = 0.98f;
    state.gate_weave.translate_x = 0.002f;
    state.gate_weave.translate_y = -0.001f;
    state.gate_weave.angle = 0.004f;
    return state;
  }
};

TEST_F(GateWeaveArguments, MovesIntoAnIntermediateThenCopiesIntoTheDestination) {
  // The braced list lives as long as the loop, so the references to its states stay valid.
  for (const State& state : {weaving(), State{}}) {  // the defaults still run both dispatches
    const State::GateWeave& weave = state.gate_weave;
    DispatchRecorder recorder(DispatchRecorder::Mode::record_and_run);
    GateWeaveKernel pass(queue(), state, source, frame, true, kernel_library());
    const auto intermediate = pass.intermediate();
    // The intermediate is there as soon as the pass is built with a destination, before any
    // process().
    ASSERT_TRUE(intermediate);
    // When source and destination are one texture, a move written straight into it could overwrite
    // texels it still has to read; a separate intermediate prevents that.
    EXPECT_NE(intermediate, frame);
    EXPECT_EQ(intermediate->get_desc(), frame->get_desc());
    pass.process();

    // The order matters, since the copy reads what the move has written. The check is fatal
    // because both dispatches are indexed below.
    ASSERT_EQ(recorder.names(), (std::vector<std::string>{"kernel_gate_weave", "kernel_velumbra_pass"}));
    const Dispatch& move = recorder.dispatches()[0];
    expect_arguments(move, source, intermediate,
                     {{2, bytes_of(weave.scale)}, {3, bytes_of(weave.translate_x)},
                      {4, bytes_of(weave.translate_y)}, {5, bytes_of(weave.angle)}});
    EXPECT_EQ(move.grid, (CommandEncoder::Size{6, 4, 1}));
    const Dispatch& copy = recorder.dispatches()[1];
    EXPECT_TRUE(copy.binds(0, intermediate) && copy.binds(1, frame));
    EXPECT_EQ(copy.arguments.size(), 2u);
    EXPECT_EQ(copy.grid, (CommandEncoder::Size{6, 4, 1}));
  }
}

TEST_F(GateWeaveArguments, EachDestinationGetsItsOwnIntermediate) {
  GateWeaveKernel pass(queue(), weaving(), nullptr, nullptr, true, kernel_library());
  EXPECT_FALSE(pass.intermediate());  // the pipeline builds passes without textures

  pass.set_destination(frame);
  // Held weakly so that the test does not keep the texture alive itself; with a shared pointer,
  // expired() could not show that the pass let go of it.
  std::weak_ptr<TextureHolder> first = pass.intermediate();
  pass.set_destination(frame);  // the same destination again still makes a new one
  EXPECT_TRUE(first.expired());
  ASSERT_TRUE(pass.intermediate());
  EXPECT_EQ(pass.intermediate()->get_desc(), frame->get_desc());

  // Another size: the intermediate and the move's grid follow it.
  pass.set_source(source);
  // The pass was built without textures, so it needs the source set above as well before it can be
  // processed.
  pass.set_destination(destination);
  EXPECT_EQ(pass.intermediate()->get_desc(), destination->get_desc());
  DispatchRecorder recorder;
  pass.process();
  EXPECT_EQ(recorder.dispatches()[0].grid, (CommandEncoder::Size{5, 3, 1}));

  // Taking the destination away drops the intermediate too, back to the state the pass was built
  // in.
  pass.set_destination(nullptr);
  EXPECT_FALSE(pass.intermediate());
}

}  // namespace
}  // namespace velumbra
