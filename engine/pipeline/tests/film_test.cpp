// The frame pipeline: which stages a State builds and switches on, their order, and the emplace
// routing of one frame from the source through the destination.

#include "engine/pipeline/film.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ca/ca_reduction_kernel.h"
#include "engine/defaults.h"
#include "engine/grain/film_grain_kernel.h"
#include "engine/input/stream_input.h"
#include "engine/light/film_bloom_kernel.h"
#include "engine/light/halation_bloom_mixer.h"
#include "engine/light/halation_kernel.h"
#include "engine/look/gate_weave_kernel.h"
#include "engine/look/print_kernels.h"
#include "engine/look/vignette_kernel.h"
#include "engine/output/false_colors_kernel.h"
#include "engine/output/output_blend_kernel.h"
#include "engine/profile/camera_exposure_comp.h"
#include "engine/profile/camera_profile_kernel.h"
#include "engine/profile/film_normalize_kernel.h"
#include "engine/profile/film_profile_kernel.h"
#include "engine/profile/tests/profile_test_support.h"
#include "gpu/testing/dispatch_recorder.h"
#include "lut/container/testing/lut_container_builder.h"
#include "lut/profile_info_protocol.h"
#include "lut/stream_transform.h"
#include "gpu/testing/gpu_test.h"
#include "kernels/tests/image_reference.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

std::shared_ptr<processor::Film> make_film(const State& state) {
  return std::make_shared<processor::Film>(queue(), state, false, nullptr, nullptr, OverlaySettings{}, true,
                                           kernel_library());
}

State include_nothing() {
  State state;
  state.input.include = false;
  state.gate_weave.include = false;
  state.vignette.include = false;
  state.print.include = false;
  state.print.color_head.include = false;
  state.film_breath.include = false;
  state.grain.include = false;
  state.expand.include = false;
  state.output.include = false;
  state.output.false_colors.include = false;
  state.halation.include = false;
  state.bloom.include = false;
  state.film.include = false;
  return state;
}

// A camera and a film profile container, written once for the test process with the test keys,
// which become the plug-in's container key.
class ProfileContainers {
 public:
  ProfileContainers() {
    testing::install_test_keys();
    Defaults::key = testing::test_keys().key;
    write(testing::LutContainerKind::camera, camera_, {testing::square_lut_png(2, 30)});
    write(testing::LutContainerKind::film, film_, {testing::square_lut_png(2, -30)});
  }

  const std::string& camera() const { return camera_; }
  const std::string& film() const { return film_; }
  const std::string& cache() const { return cache_; }

 private:
  static void write(testing::LutContainerKind kind, const std::string& path,
                    const std::vector<std::vector<uint8_t>>& luts) {
    testing::LutContainerBuilder builder(kind);
    builder.attribute("nsid", path);
    for (const auto& lut : luts) builder.payload(lut);
    builder.write(path, testing::test_keys().key);
  }

  testing::TempDir dir_;
  const std::string camera_ = dir_.file("camera.clut");
  const std::string film_ = dir_.file("stock.mlut");
  const std::string cache_ = dir_.file("cache");
};

const ProfileContainers& containers() {
  static const ProfileContainers shared;
  return shared;
}

void set_profile(State::CLutFile& reference, const std::string& path) {
  network::ProfileInfoProtocol record;
  record.id = record.local_path = path;
  reference.set(record);
  reference.set_cache_dir(containers().cache());
}

const _VLBR_StreamSpace_& input_space(const std::string& id) {
  static const processor::StreamInput inputs;
  return inputs.get_source_by_index(inputs.get_source_index_by_id(id));
}

// A camera input with a camera profile and a film stock, both read from their containers.
State with_profiles(State state, const std::string& camera_path = containers().camera(),
                    const std::string& film_path = containers().film()) {
  state.input.space = input_space("camera");
  set_profile(state.input.camera.profile, camera_path);
  set_profile(state.film.profile, film_path);
  return state;
}

// The print, colour head, saturation and expand controls off their neutral values, where each
// pass is the identity and the pipeline skips it.
State with_look_controls_moved(State state) {
  state.print.exposure = 0.25f;
  state.print.color_head.yellow.value = 5;
  state.print.saturation.value = 90;
  state.expand.blacks.value = 2;
  return state;
}

// Every stage built here included and enabled (the print and expand stages with controls that
// change the frame), with a small grain canvas, on a camera input with both profiles.
State include_everything() {
  State state = with_look_controls_moved(with_profiles(State()));
  state.gate_weave.include = state.gate_weave.enabled = true;
  state.gate_weave.translate_x = 0.01f;
  state.vignette.include = state.vignette.enabled = true;
  state.film_breath.include = state.film_breath.enabled = true;
  state.grain.include = state.grain.enabled = true;
  state.grain.canvas_size = {32, 24};
  state.input.ca_reduction.enabled = state.halation.enabled = state.bloom.enabled = true;
  state.input.ca_reduction.basic_size = state.halation.basic_size = state.bloom.basic_size = 8;
  return state;
}

// Whether a stage was built and whether it is switched on.
struct Switches {
  bool built, enabled;
  bool operator==(const Switches&) const = default;
};

template <typename Stage>
Switches switches(const processor::Base& base, const std::shared_ptr<Stage>& stage) {
  return {bool(stage), stage && base.is_enable(stage)};
}

std::vector<float> run(const State& state, const std::vector<float>& texels, size_t width, size_t height) {
  const auto source = make_texture(width, height, 1, texels), destination = make_texture(width, height);
  const auto film = make_film(state);
  film->set_source(source);
  film->set_destination(destination);
  film->process(true);
  return read(destination);
}

TEST(Film, WithoutStagesOrWithEveryStageOffTheOutputIsTheInput) {
  const auto image = testing::smooth_image(12, 8);
  const auto film = make_film(include_nothing());
  EXPECT_FALSE(film->base()->get_item_at(0).has_value());
  EXPECT_FALSE(film->post()->get_item_at(0).has_value());
  EXPECT_EQ(run(include_nothing(), image.texels, 12, 8), image.texels);

  State off = include_everything();
  off.gate_weave.enabled = off.vignette.enabled = off.film_breath.enabled = off.grain.enabled = false;
  off.print.enabled = off.print.color_head.enabled = off.expand.enabled = false;
  off.input.ca_reduction.enabled = off.halation.enabled = off.bloom.enabled = false;
  off.film.enabled = false;
  off.input.space = input_space("rec_709_g22");  // the camera stages run on the camera entry alone
  EXPECT_TRUE(make_film(off)->base()->get_item_at(6).has_value());
  EXPECT_EQ(run(off, image.texels, 12, 8), image.texels);
}

// On the device: the shipped stages at their neutral defaults leave the frame as it was, and the
// whole chain with every stage on runs in place to a finite frame.
TEST(Film, RunsOnTheDevice) {
  const auto image = testing::smooth_image(24, 16);
  const auto neutral = run(State(), image.texels, 24, 16);
  for (size_t i = 0; i < neutral.size(); ++i) {
    ASSERT_NEAR(neutral[i], image.texels[i], 1e-4f * (1 + image.texels[i])) << i;
  }

  const auto looked = run(include_everything(), image.texels, 24, 16);
  for (float v : looked) ASSERT_TRUE(std::isfinite(v));
  EXPECT_NE(looked, image.texels);
}

TEST(Film, StagesAreBuiltAndSwitchedByTheState) {
  struct Case {
    const char* name;
    void (*edit)(State&);
    Switches print, saturation, color_head, grain, gate_weave;
  };
  const Case cases[] = {
      {"defaults: the print stages at neutral controls are skipped", [](State& s) { s = State(); }, {true, false},
       {true, false}, {true, false}, {true, false}, {false, false}},
      {"print controls moved", [](State&) {}, {true, true}, {true, true}, {true, true}, {true, false},
       {false, false}},
      {"film breath alone switches the print stages",
       [](State& s) {
         s.print.enabled = s.print.color_head.enabled = false;
         s.film_breath.include = s.film_breath.enabled = true;
       },
       {true, true}, {true, true}, {true, true}, {true, false}, {false, false}},
      {"print and colour head off",
       [](State& s) { s.print.enabled = s.print.color_head.enabled = false; },
       {true, false}, {true, false}, {true, false}, {true, false}, {false, false}},
      {"no print stage under film breath",
       [](State& s) {
         s.print.include = false;
         s.film_breath.include = s.film_breath.enabled = true;
       },
       {false, false}, {true, true}, {true, true}, {true, false}, {false, false}},
      {"film breath builds the colour head",
       [](State& s) {
         s.print.include = s.print.color_head.include = false;
         s.film_breath.include = true;
       },
       {false, false}, {true, true}, {true, true}, {true, false}, {false, false}},
      {"neither print nor film breath included",
       [](State& s) { s.print.include = false; },
       {false, false}, {false, false}, {true, true}, {true, false}, {false, false}},
      {"grain and gate weave on",
       [](State& s) {
         s.grain.enabled = true;
         s.gate_weave.include = s.gate_weave.enabled = true;
       },
       {true, true}, {true, true}, {true, true}, {true, true}, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State state = with_look_controls_moved(State());
    c.edit(state);
    const auto film = make_film(state);
    const auto& base = *film->base();
    EXPECT_EQ(switches(base, base.print()), c.print);
    EXPECT_EQ(switches(base, base.saturation()), c.saturation);
    EXPECT_EQ(switches(base, base.color_head()), c.color_head);
    EXPECT_EQ(switches(base, base.grain()), c.grain);
    EXPECT_EQ(switches(base, base.gate_weave()), c.gate_weave);
  }
}

// Rows 3 and 4 (camera exposure and profile) and 10 and 11 (film normalisation and profile).
TEST(Film, ProfileStagesAreBuiltAndSwitchedByTheState) {
  struct Case {
    const char* name;
    void (*edit)(State&);
    Switches camera, normalize, film;
  };
  const Case cases[] = {
      {"defaults", [](State&) {}, {true, false}, {true, true}, {true, true}},
      {"camera entry", [](State& s) { s = with_profiles(s); }, {true, true}, {true, true}, {true, true}},
      {"another space", [](State& s) { s.input.space = input_space("rec_2020_g22"); }, {true, false}, {true, true},
       {true, true}},
      {"input without the camera stages",
       [](State& s) {
         s = with_profiles(s);
         s.input.camera.include = false;
       },
       {false, false}, {true, true}, {true, true}},
      {"no input stage",
       [](State& s) {
         s = with_profiles(s);
         s.input.include = false;
       },
       {false, false}, {true, true}, {true, true}},
      {"film profile without normalisation", [](State& s) { s.film.profile.normalize = false; }, {true, false},
       {true, false}, {true, true}},
      {"film profile off", [](State& s) { s.film.enabled = false; }, {true, false}, {true, false}, {true, false}},
      {"no film stage", [](State& s) { s.film.include = false; }, {true, false}, {false, false}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State state;
    c.edit(state);
    const auto film = make_film(state);
    const auto& base = *film->base();
    EXPECT_EQ(switches(base, base.camera_exposure()), c.camera);
    EXPECT_EQ(switches(base, base.camera_profile()), c.camera);
    EXPECT_EQ(switches(base, base.film_normalize()), c.normalize);
    EXPECT_EQ(switches(base, base.film_profile()), c.film);
    if (c.camera.built) {
      EXPECT_EQ(base.get_index_of(base.camera_profile()), base.get_index_of(base.camera_exposure()) + 1);
    }
    if (c.film.built) {
      EXPECT_EQ(base.get_index_of(base.film_profile()), base.get_index_of(base.film_normalize()) + 1);
      EXPECT_GT(base.get_index_of(base.film_normalize()), base.get_index_of(base.grain()));
    }
  }
}

// The camera stages take a new state only while the input is the camera entry; the film profile
// always takes it, the normalisation never (it reads no state).
TEST(Film, CameraStagesFollowTheStateOnlyOnTheCameraEntry) {
  const State built = with_profiles(State());
  const auto film = make_film(built);
  const auto& base = *film->base();

  State next = built;
  next.input.camera.exposure.compensation = -0.5f;
  next.film.iso_index = 0.5f;
  film->update_state(next);
  EXPECT_EQ(base.camera_exposure()->state().input.camera.exposure.compensation, -0.5f);
  EXPECT_EQ(base.camera_profile()->state().input.camera.exposure.compensation, -0.5f);
  EXPECT_EQ(base.film_profile()->state().film.iso_index, 0.5f);

  next.input.space = input_space("rec_709_g22");
  next.input.camera.exposure.compensation = 0.75f;
  film->update_state(next);
  EXPECT_FALSE(base.is_enable(base.camera_exposure()));
  EXPECT_FALSE(base.is_enable(base.camera_profile()));
  EXPECT_EQ(base.camera_exposure()->state().input.camera.exposure.compensation, -0.5f);
  EXPECT_EQ(base.camera_profile()->state().input.space.type, kCameraStreamType);
}

class FilmProfiles : public testing::LoggedTest {};

// Building the pipeline and updating it with the same state asks each cache once: a container that
// cannot be read is logged once per render, not twice.
TEST_F(FilmProfiles, OneCacheRequestPerRender) {
  const std::string missing = containers().cache() + "/missing";
  const State state = with_profiles(State(), missing + ".clut", missing + ".mlut");
  for (int render = 1; render <= 2; ++render) {
    const auto film = make_film(state);
    EXPECT_FALSE(film->base()->camera_profile()->profile());
    EXPECT_FALSE(film->base()->film_profile()->profile());
    const std::string text = logged();
    for (const char* kind : {"Camera", "Film"}) {
      const std::string line = std::string("**********  ") + kind + " Profile Cache error: ";
      size_t count = 0;
      for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
      EXPECT_EQ(count, size_t(render)) << kind;
    }
  }
  // With the profiles there, a render applies them: the frame changes.
  const auto image = testing::smooth_image(8, 6);
  EXPECT_NE(run(with_profiles(State()), image.texels, 8, 6), run(State(), image.texels, 8, 6));
}

// Every effect that switches the stream transforms on, off; the stages stay included.
State no_effects() {
  State state;
  state.vignette.enabled = state.bloom.enabled = state.input.ca_reduction.enabled = false;
  state.halation.enabled = state.print.enabled = state.film_breath.enabled = state.grain.enabled = false;
  state.film.enabled = state.expand.enabled = false;
  state.print.color_head.enabled = false;
  return state;
}

TEST(Film, StreamTransformsAreBuiltFirstAndLastAndSwitchedByTheEffects) {
  struct Case {
    const char* name;
    void (*edit)(State&);
    bool built, enabled;
  };
  const Case cases[] = {
      {"defaults", [](State& s) { s = State(); }, true, true},
      {"no effect on", [](State&) {}, true, false},
      {"colour head alone", [](State& s) { s.print.color_head.enabled = true; }, true, false},
      {"gate weave alone", [](State& s) { s.gate_weave.include = s.gate_weave.enabled = true; }, true, false},
      {"film breath alone", [](State& s) { s.film_breath.include = s.film_breath.enabled = true; }, true, true},
      {"grain alone", [](State& s) { s.grain.enabled = true; }, true, true},
      {"film profile alone", [](State& s) { s.film.enabled = true; }, true, true},
      {"input without the camera stages",
       [](State& s) {
         s = State();
         s.input.camera.include = false;
       },
       false, false},
      {"no input stage",
       [](State& s) {
         s = State();
         s.input.include = false;
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State state = no_effects();
    c.edit(state);
    const auto film = make_film(state);
    const auto& base = *film->base();
    const auto& input = base.input_transform();
    const auto& output = base.output_transform();
    ASSERT_EQ(bool(input), c.built);
    ASSERT_EQ(bool(output), c.built);
    if (!c.built) continue;
    EXPECT_EQ(base.get_index_of(input), 0);
    EXPECT_FALSE(base.get_item_at(base.get_index_of(output) + 1).has_value()) << "the output transform is last";
    EXPECT_EQ(base.is_enable(input), c.enabled);
    EXPECT_EQ(base.is_enable(output), c.enabled);
    EXPECT_EQ(input->get_direction(), VLBR_TransformDirectionInverse);
    EXPECT_EQ(output->get_direction(), VLBR_TransformDirectionForward);
    EXPECT_EQ(input->get_impact(), 1.0f);
    EXPECT_EQ(output->get_space().id, state.input.space.id);
  }
}

// The default input space stands for "no conversion": with both transforms running, the frame
// (HDR values included) comes out bit for bit as without them.
TEST(Film, DefaultStreamTransformsChangeNoBit) {
  const auto image = testing::smooth_image(24, 16);
  const auto film = make_film(State());
  ASSERT_TRUE(film->base()->is_enable(film->base()->input_transform()));
  State without = State();
  without.input.camera.include = false;
  const auto with_rows = run(State(), image.texels, 24, 16), without_rows = run(without, image.texels, 24, 16);
  ASSERT_EQ(with_rows.size(), without_rows.size());
  EXPECT_EQ(std::memcmp(with_rows.data(), without_rows.data(), with_rows.size() * sizeof(float)), 0);
}

// The shipped effect (grain and the film print stage, at their defaults) on an HD frame: the print
// passes at neutral controls are skipped, so once the grain bank is built a frame is one pass,
// the grain laid with the film's softening from the source straight into the destination.
TEST(Film, ShippedDefaultsRenderAFrameInOnePass) {
  State state = include_nothing();
  state.print.include = state.print.color_head.include = state.grain.include = true;
  state.grain.enabled = true;
  const auto source = make_texture(1920, 1080), destination = make_texture(1920, 1080);
  const auto film = make_film(state);
  film->set_source(source);
  film->set_destination(destination);
  film->process(true);  // builds the grain bank
  DispatchRecorder recorder;
  film->process(true);
  ASSERT_EQ(recorder.names(), std::vector<std::string>{"kernel_film_grain_compose_softened"});
  EXPECT_TRUE(recorder.dispatches().front().binds(0, source));
  EXPECT_TRUE(recorder.dispatches().front().binds(1, destination));
}

// Emplace mode: the first stage reads the source, everything after it works on the destination,
// and the pipeline makes no intermediate texture of its own.
TEST(Film, RoutesTheFrameThroughTheDestinationInOrder) {
  const auto source = make_texture(16, 12), destination = make_texture(16, 12);
  const auto film = make_film(include_everything());
  film->set_source(source);
  film->set_destination(destination);
  DispatchRecorder recorder;
  film->process(true);

  const std::vector<std::string> order = {"kernel_gate_weave",
                                          "kernel_velumbra_camera_exposure_comp",
                                          "kernel_velumbra_camera_profile",
                                          "kernel_ca_reduction",
                                          "kernel_halation_bloom_mixer",
                                          "kernel_vignette",
                                          "kernel_film_print",
                                          "kernel_film_grain_resampler",
                                          "kernel_velumbra_clut_normalize",
                                          "kernel_velumbra_film_profile",
                                          "kernel_color_head",
                                          "kernel_film_expand",
                                          "kernel_film_saturation"};
  const auto names = recorder.names();
  size_t previous = 0;
  for (const auto& stage : order) {
    const auto it = std::find(names.begin(), names.end(), stage);
    ASSERT_NE(it, names.end()) << stage;
    EXPECT_GE(size_t(it - names.begin()), previous) << stage;
    previous = size_t(it - names.begin());
  }

  const auto& dispatches = recorder.dispatches();
  // The input stream transform reads the source; the output one runs last, in place.
  EXPECT_EQ(dispatches.front().function, "kernel_stream_transform");
  EXPECT_TRUE(dispatches.front().binds(0, source));
  EXPECT_EQ(dispatches.back().function, "kernel_stream_transform");
  EXPECT_TRUE(dispatches.back().binds(0, destination));
  for (size_t i = 1; i < dispatches.size(); ++i) {
    for (const auto& [index, argument] : dispatches[i].arguments) {
      if (!argument.texture) continue;
      EXPECT_NE(argument.texture, source) << dispatches[i].function << " argument " << index;
      EXPECT_EQ(argument.texture->get_desc().label.rfind("Filter[", 0), std::string::npos) << dispatches[i].function;
    }
  }
  for (const auto& d : dispatches) {
    if (d.function == "kernel_color_head" || d.function == "kernel_film_saturation" ||
        d.function == "kernel_film_print" || d.function == "kernel_film_grain_resampler" ||
        d.function.starts_with("kernel_velumbra_c") || d.function == "kernel_velumbra_film_profile") {
      EXPECT_TRUE(d.binds(0, destination)) << d.function;
      EXPECT_TRUE(d.binds(1, destination)) << d.function;
    }
  }
}

// update_state hands the new state to the stages that read it per frame and switches them; the
// gate weave keeps the state the pipeline was built with.
TEST(Film, UpdateStateReachesTheStagesThatReadIt) {
  State built = include_everything();
  const auto film = make_film(built);
  State next = built;
  next.grain.amount.value = 80;
  next.grain.enabled = false;
  next.vignette.opacity.value = 30;
  next.print.exposure = 0.5f;
  next.print.color_head.yellow.value = 12;
  next.expand.enabled = false;
  next.gate_weave.translate_x = 0.02f;
  film->update_state(next);
  const auto& base = *film->base();
  EXPECT_EQ(base.grain()->get_state().grain.amount.value, 80);
  EXPECT_FALSE(base.is_enable(base.grain()));
  EXPECT_EQ(base.vignette()->state().vignette.opacity.value, 30);
  EXPECT_EQ(base.print()->state().print.exposure, 0.5f);
  EXPECT_EQ(base.saturation()->state().print.exposure, 0.5f);
  EXPECT_EQ(base.color_head()->state().print.color_head.yellow.value, 12);
  EXPECT_FALSE(base.is_enable(base.expand()));
  EXPECT_EQ(base.gate_weave()->state().gate_weave.translate_x, 0.01f);
}

// The blend exists when Output.include and is always on; the false colours exist when their
// include is set and are switched by their enabled byte.
TEST(Film, PostStagesAreBuiltAndSwitchedByTheState) {
  struct Case {
    bool blend_included, colours_included, colours_enabled;
    bool blend, colours, colours_on;
  };
  const Case cases[] = {
      {true, true, false, true, true, false},   {true, true, true, true, true, true},
      {false, true, true, false, true, true},   {true, false, true, true, false, false},
      {false, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.blend_included << c.colours_included << c.colours_enabled);
    State state;
    state.output.include = c.blend_included;
    state.output.false_colors.include = c.colours_included;
    state.output.false_colors.enabled = c.colours_enabled;
    const auto film = make_film(state);
    const auto& post = *film->post();
    EXPECT_EQ(bool(post.output_blend()), c.blend);
    EXPECT_EQ(bool(post.false_colors()), c.colours);
    if (post.output_blend()) {
      EXPECT_TRUE(post.is_enable(post.output_blend()));
    }
    if (post.false_colors()) {
      EXPECT_EQ(post.is_enable(post.false_colors()), c.colours_on);
    }
    if (c.blend && c.colours) {
      EXPECT_EQ(post.get_index_of(post.output_blend()), 0);
      EXPECT_EQ(post.get_index_of(post.false_colors()), 1) << "the false colours come after the blend";
    }
  }

  State next = State();
  next.output.opacity.value = 40;
  next.output.false_colors.enabled = true;
  const auto both = make_film(State());
  both->update_state(next);
  EXPECT_EQ(both->post()->output_blend()->state().output.opacity.value, 40);
  EXPECT_TRUE(both->post()->is_enable(both->post()->false_colors()));
}

// The blend mixes against the frame that entered the pipeline, also when that is set after the
// pipeline was built; at opacity 0 the whole look is undone bit for bit.
TEST(Film, TheOutputBlendGetsThePipelineSource) {
  State state = include_everything();
  state.output.opacity.value = 0;
  const auto film = make_film(state);
  EXPECT_FALSE(film->post()->output_blend()->input());
  const auto image = testing::smooth_image(24, 16);
  const auto source = make_texture(24, 16, 1, image.texels), destination = make_texture(24, 16);
  film->set_source(source);
  EXPECT_EQ(film->post()->output_blend()->input(), source);
  film->set_destination(destination);
  film->process(true);
  EXPECT_EQ(read(destination), image.texels);
}

// Rows of the chromatic-aberration reduction and the light spread: which of the four stages a
// State builds and whether each is switched on.
TEST(Film, LightSpreadAndCAReductionAreBuiltAndSwitchedByTheState) {
  struct Case {
    const char* name;
    void (*edit)(State&);
    Switches ca, mixer, halation, bloom;
  };
  const Switches none{false, false}, off{true, false}, on{true, true};
  const Case cases[] = {
      {"defaults: the mixer stays on with both stages disabled", [](State&) {}, off, on, none, none},
      {"both enabled", [](State& s) { s.halation.enabled = s.bloom.enabled = true; }, off, on, none, none},
      {"halation alone, disabled", [](State& s) { s.bloom.include = false; }, off, none, off, none},
      {"halation alone, enabled",
       [](State& s) {
         s.bloom.include = false;
         s.halation.enabled = true;
       },
       off, none, on, none},
      {"bloom alone, enabled",
       [](State& s) {
         s.halation.include = false;
         s.bloom.enabled = true;
       },
       off, none, none, on},
      {"neither included", [](State& s) { s.halation.include = s.bloom.include = false; }, off, none, none, none},
      {"CA enabled without the camera stages",
       [](State& s) {
         s.input.camera.include = false;
         s.input.ca_reduction.enabled = true;
       },
       on, on, none, none},
      {"CA not included", [](State& s) { s.input.ca_reduction.include = false; }, none, on, none, none},
      {"input not included", [](State& s) { s.input.include = false; }, none, on, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State state;
    c.edit(state);
    const auto film = make_film(state);
    const auto& base = *film->base();
    EXPECT_EQ(switches(base, base.ca_reduction()), c.ca);
    EXPECT_EQ(switches(base, base.mixer()), c.mixer);
    EXPECT_EQ(switches(base, base.halation()), c.halation);
    EXPECT_EQ(switches(base, base.bloom()), c.bloom);
  }
}

// The mixer takes every new state and stays on: updated to both stages disabled, it runs neither
// and passes the frame through.
TEST(Film, MixerFollowsTheStateAndStaysOn) {
  State built;
  built.halation.enabled = true;
  const auto film = make_film(built);
  const auto& base = *film->base();
  State next = built;
  next.halation.hue.value = 10;
  film->update_state(next);
  EXPECT_EQ(base.mixer()->state().halation.hue.value, 10);
  next.halation.enabled = false;
  film->update_state(next);
  EXPECT_FALSE(base.mixer()->state().halation.enabled);
  EXPECT_TRUE(base.is_enable(base.mixer()));
  const auto source = make_texture(8, 6, 1, testing::ramp(8 * 6 * 4)), destination = make_texture(8, 6);
  DispatchRecorder recorder;
  base.mixer()->process(source, destination);
  EXPECT_EQ(recorder.names(), std::vector<std::string>{"kernel_halation_bloom_mixer"});

  State alone = built;
  alone.bloom.include = false;
  const auto halation_film = make_film(alone);
  alone.halation.hue.value = 70;
  halation_film->update_state(alone);
  EXPECT_EQ(halation_film->base()->halation()->state().halation.hue.value, 70);
}

TEST(Film, FiltersCarryTheirNames) {
  const auto film = make_film(State());
  EXPECT_EQ(film->get_name(), "Film Filter");
  EXPECT_EQ(film->base()->get_name(), "Base Filter");
  EXPECT_EQ(film->post()->get_name(), "Post Filter");
}

}  // namespace
}  // namespace velumbra
