// The grain stage's host side: which compute functions run with which arguments, the grain
// texture's size, the softening radius and the shared random source.

#include "engine/grain/film_grain_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

#include "engine/grain/grain_random.h"
#include "gpu/testing/dispatch_recorder.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;

// A texture that only has a size: enough for the pass's size arithmetic at frame sizes that would
// be wasteful to allocate in a test.
class SizedTexture final : public TextureHolder {
 public:
  // Both set_source and set_destination in sized_pass take this, so a 7680 x 4320 frame costs no
  // texel memory. The descriptor is the only state, and the size getters answer from it.
  SizedTexture(size_t width, size_t height) : desc_(TextureDesc::rgba32float(width, height)) {}
  const void* get_memory() const override { return nullptr; }
  void* get_memory() override { return nullptr; }
  // Both overloads report an error instead of leaving the caller's buffer silently untouched, so a
  // code path that tried to read texels here would not pass for a successful read.
  Error get_contents(std::vector<float>&) const override { return Error(CommonError::not_supported_format, ""); }
  Error get_contents(void*, size_t) const override { return Error(CommonError::not_supported_format, ""); }
  size_t get_width() const override { return desc_.width; }
  size_t get_height() const override { return desc_.height; }
  size_t get_depth() const override { return desc_.depth; }
  size_t get_channels() const override { return desc_.channels; }
  size_t get_length() const override { return desc_.get_length(); }
  PixelFormat get_pixel_format() const override { return desc_.pixel_format; }
  TextureType get_type() const override { return desc_.type; }
  TextureDesc get_desc() const override { return desc_; }

 private:
  TextureDesc desc_;
};

// Each call builds a new kernel from the given state. That matters for the canvas size, which a
// kernel keeps from its construction.
std::shared_ptr<FilmGrainKernel> make_pass(const State& state) {
  return std::make_shared<FilmGrainKernel>(queue(), state, nullptr, nullptr, true, kernel_library());
}

// Sets the textures without calling process, so the getters that depend on the frame size can be
// queried while nothing is dispatched. Source and destination have equal sizes.
std::shared_ptr<FilmGrainKernel> sized_pass(const State& state, size_t width, size_t height) {
  auto pass = make_pass(state);
  pass->set_source(std::make_shared<SizedTexture>(width, height));
  pass->set_destination(std::make_shared<SizedTexture>(width, height));
  return pass;
}

// Returns the first dispatch with this name. The reference points into the recorder's own list, so
// the recorder must outlive it. A missing name throws, which fails the test instead of
// dereferencing the end iterator.
const testing::Dispatch& find(const DispatchRecorder& recorder, const std::string& name) {
  const auto& all = recorder.dispatches();
  const auto it = std::find_if(all.begin(), all.end(), [&](const auto& d) { return d.function == name; });
  if (it == all.end()) throw std::logic_error("no dispatch of " + name);
  return *it;
}

// The scale factor k is the larger of canvas width / frame width and canvas height / frame height,
// so the grain texture covers the canvas while keeping the frame's aspect. For 1920 x 1080 and a
// 5200 x 3100 canvas the ratios are 2.708 and 2.870; the second wins, and 1920 * 2.870 gives 5511
// texels of width, more than the canvas has.
TEST(FilmGrainKernel, GrainTextureFollowsTheCanvasAtEveryFrameSize) {
  struct Case {
    size_t width, height;
    float k;
    size_t grain_width, grain_height;
    // The radius goes as 1 / k: 1.2762 * 2 and 1.7784 * 1.4352 are both about 2.552. Softening
    // therefore spans the same number of grain texels whatever the frame size.
    float radius;  // default state; 0: not checked
  };
  const Case cases[] = {
      {2600, 1550, 2.0f, 5200, 3100, 1.2762f},
      {1920, 1080, 3100.0f / 1080.0f, 5511, 3100, 0},
      {3840, 2160, 3100.0f / 2160.0f, 5511, 3100, 1.7784f},
      {7680, 4320, 3100.0f / 4320.0f, 5511, 3100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const auto pass = sized_pass(State(), c.width, c.height);
    EXPECT_FLOAT_EQ(pass->get_grain_scale_factor(), c.k);
    const TextureDesc desc = pass->make_grain_desc();
    EXPECT_EQ(desc.width, c.grain_width);
    EXPECT_EQ(desc.height, c.grain_height);
    EXPECT_EQ(desc.depth, 1u);
    EXPECT_EQ(desc.pixel_format, PixelFormat::rgba32float);
    if (c.radius > 0) {
      EXPECT_NEAR(pass->get_resolution_radius(), c.radius, 1e-4f);
    }
  }
}

TEST(FilmGrainKernel, WithoutTexturesThereIsNoGrainTexture) {
  const auto pass = make_pass(State());
  // Only the destination is set, which shows that one texture is not enough to derive a size. The
  // descriptor then has zero width and height but keeps its other fields valid, and no texture is
  // made from it.
  pass->set_destination(make_texture(8, 8));
  const TextureDesc desc = pass->make_grain_desc();
  EXPECT_EQ(desc.width, 0u);
  EXPECT_EQ(desc.height, 0u);
  EXPECT_EQ(desc.depth, 1u);
  EXPECT_EQ(desc.channels, 4u);
  EXPECT_EQ(desc.type, TextureType::texture2D);
  EXPECT_EQ(pass->make_grain_texture(), nullptr);

  // The recorder is created before the three calls because it has to be alive to see them. Each
  // call lacks at least one texture and must return without dispatching anything, softening
  // included.
  DispatchRecorder recorder;
  pass->process();
  pass->process(nullptr, make_texture(8, 8));
  pass->process(make_texture(8, 8), nullptr);
  EXPECT_TRUE(recorder.dispatches().empty());
}

TEST(FilmGrainKernel, CanvasIsTakenOnceAtConstruction) {
  State state;
  const auto pass = sized_pass(state, 2600, 1550);
  state.grain.canvas_size = {1300, 775};
  pass->update_state(state);
  EXPECT_EQ(pass->make_grain_desc().width, 5200u);
  EXPECT_EQ(sized_pass(state, 2600, 1550)->make_grain_desc().width, 1300u);
}

TEST(FilmGrainKernel, RadiusIsNeverNegativeNorInfinite) {
  struct Case {
    const char* name;
    State::Limits resolution_factor;
    State::Grain::CanvasSize canvas;
  };
  // Each row spoils one input: a negative factor, a factor that is not a number, and a canvas that
  // makes k zero, where a radius proportional to 1 / k would be infinite.
  const Case cases[] = {
      {"factor below 0", {50, 100, 0, -8, -1}, {5200, 3100}},
      {"factor not a number", {std::nanf(""), 100, 0, 0.01f, 8}, {5200, 3100}},
      {"canvas of no size", {50, 100, 0, 0.01f, 8}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State state;
    state.grain.resolution_factor = c.resolution_factor;
    state.grain.canvas_size = c.canvas;
    // The exact comparison also rejects NaN, which compares unequal to everything, so the result
    // has to be a true zero.
    EXPECT_EQ(sized_pass(state, 2600, 1550)->get_resolution_radius(), 0.0f);
  }
}

// Arguments of both compute functions at a non-default state, as the recording encoder sees them.
TEST(FilmGrainKernel, ArgumentTables) {
  struct Case {
    const char* name;
    float scale_value;  // State::Grain::scale.value, range 1 to 12
    bool is_colored;
    float generator_scale, resampler_scale, color;
  };
  // The slider value v becomes 1 + (v - 1) / 11: 7.6 gives 1.6 and -6.7 gives 0.3. The generator
  // receives that clamped to 0.5 to 1.4, while the resampler receives it unclamped, so the two
  // must not share one variable.
  const Case cases[] = {
      {"default size", 1.0f, true, 1.0f, 1.0f, 0.3f},
      {"size 1.6 is limited for the generator only", 7.6f, true, 1.4f, 1.6f, 0.3f},
      {"size 0.3 is raised for the generator only", -6.7f, true, 0.5f, 0.3f, 0.3f},
      {"uncoloured grain hands full chroma", 1.0f, false, 1.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    State state;
    state.grain.canvas_size = {40, 24};
    state.grain.scale.value = c.scale_value;
    state.grain.is_colored = c.is_colored;
    state.grain.color.value = 30;
    state.grain.amount.value = 60;
    state.grain.shadows.value = 10;
    state.grain.midtones.value = 0;
    state.grain.highlights.value = 100;
    state.grain.cluster_size = 2.5f;
    state.grain.rotation = 0.25f;
    const auto source = make_texture(20, 12), destination = make_texture(20, 12);
    const auto pass = make_pass(state);

    DispatchRecorder recorder;
    pass->process(source, destination);
    const auto names = recorder.names();
    // The indexing from the end below needs two entries, hence an assertion that stops the test.
    // The number of softening dispatches before them is left open.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "kernel_film_grain_generator");
    EXPECT_EQ(names.back(), "kernel_film_grain_resampler");
    for (size_t i = 0; i + 2 < names.size(); ++i) EXPECT_EQ(names[i], "kernel_convolve2_line");

    const auto& generator = recorder.dispatches()[names.size() - 2];
    EXPECT_TRUE(generator.binds(0, destination));  // the softened frame, not the stage's source
    const auto grain = generator.at(1).texture;
    ASSERT_TRUE(grain);
    // A 20 x 12 frame on a 40 x 24 canvas gives k = 2, so the grain texture matches the canvas
    // exactly.
    EXPECT_EQ(grain->get_width(), 40u);
    EXPECT_EQ(grain->get_height(), 24u);
    EXPECT_EQ(generator.value<int>(2), 1);
    EXPECT_EQ(generator.value<float>(3), 2.5f);
    EXPECT_FLOAT_EQ(generator.value<float>(4), c.generator_scale);
    EXPECT_EQ(generator.value<int>(5), 1);
    EXPECT_FLOAT_EQ(generator.value<float>(6), c.color);
    EXPECT_EQ(generator.value<float>(7), 0.25f);
    const float random = generator.value<float>(8);
    // The upper bound is inclusive because a draw just under 1 can round up to 1.0f when narrowed
    // to float.
    EXPECT_TRUE(random >= 0.0f && random <= 1.0f);
    EXPECT_EQ(generator.grid, (CommandEncoder::Size{40, 24, 1}));

    const auto& resampler = recorder.dispatches().back();
    // Slots 0 and 1 hold the same texture: the resampler works in place on the frame that
    // softening left in the destination. The grain bound at slot 2 must be the very texture the
    // generator was given.
    EXPECT_TRUE(resampler.binds(0, destination));
    EXPECT_TRUE(resampler.binds(1, destination));
    EXPECT_TRUE(resampler.binds(2, grain));
    EXPECT_FLOAT_EQ(resampler.value<float>(3), c.resampler_scale);
    EXPECT_FLOAT_EQ(resampler.value<float>(4), grain::response(0.6f));
    EXPECT_FLOAT_EQ(resampler.value<float>(5), grain::response(0.1f));
    // A midtones slider at 0 still hands over a weight of 0.2, not 0, whereas highlights at 100
    // reach the full 1.0.
    EXPECT_FLOAT_EQ(resampler.value<float>(6), 0.2f);
    EXPECT_FLOAT_EQ(resampler.value<float>(7), 1.0f);
    EXPECT_EQ(resampler.grid, (CommandEncoder::Size{20, 12, 1}));
    EXPECT_EQ(resampler.arguments.size(), 8u);
  }
}

TEST(FilmGrainKernel, DefaultArguments) {
  State state;
  state.grain.canvas_size = {52, 30};
  const auto source = make_texture(26, 15), destination = make_texture(26, 15);
  DispatchRecorder recorder;
  make_pass(state)->process(source, destination);
  const auto& generator = find(recorder, "kernel_film_grain_generator");
  // Entry i - 3 belongs to slot i. The 0 only fills the place of slot 5, which is an int and is
  // checked separately.
  const float expected_generator[] = {1.6f, 1.0f, 0, 0.5f, 1.0f};
  EXPECT_EQ(generator.value<int>(2), 1);
  EXPECT_EQ(generator.value<int>(5), 1);
  for (int i : {3, 4, 6, 7}) EXPECT_FLOAT_EQ(generator.value<float>(i), expected_generator[i - 3]) << i;
  EXPECT_EQ(generator.grid, (CommandEncoder::Size{52, 30, 1}));
  const auto& resampler = find(recorder, "kernel_film_grain_resampler");
  const float expected_resampler[] = {1.0f, 0.3408f, 0.57f, 0.7775f, 0.57f};
  for (int i = 3; i <= 7; ++i) EXPECT_NEAR(resampler.value<float>(i), expected_resampler[i - 3], 1e-6f) << i;
}

TEST(FilmGrainKernel, BlurModeChoosesTheSoftening) {
  // Any non-zero mode selects the two line convolutions, so the out-of-range 7 behaves like 1. The
  // resampler ends the chain in each mode.
  for (int mode : {0, 1, 7}) {
    SCOPED_TRACE(mode);
    State state;
    state.grain.canvas_size = {32, 32};
    state.grain.blur_mode = mode;
    DispatchRecorder recorder;
    make_pass(state)->process(make_texture(16, 16), make_texture(16, 16));
    const auto names = recorder.names();
    const bool fast = std::count(names.begin(), names.end(), "kernel_convolve2_line") == 2;
    EXPECT_EQ(fast, mode != 0);
    EXPECT_EQ(names.back(), "kernel_film_grain_resampler");
  }
}

// Every dispatch draws a fresh seed from the shared twister, two outputs per draw, low word first;
// nothing else changes between two runs of one state.
TEST(FilmGrainKernel, SeedIsTheOnlyArgumentThatChanges) {
  State state;
  state.grain.canvas_size = {16, 16};
  const auto pass = make_pass(state);
  const auto source = make_texture(16, 16), destination = make_texture(16, 16);
  // The engine is shared, so it is reseeded right before the two runs; any other draw in between
  // would shift the sequence replayed below.
  grain::reseed_random_engine(1234);
  DispatchRecorder recorder;
  pass->process(source, destination);
  pass->process(source, destination);
  std::vector<const testing::Dispatch*> runs;
  for (const auto& d : recorder.dispatches()) {
    if (d.function == "kernel_film_grain_generator") runs.push_back(&d);
  }
  ASSERT_EQ(runs.size(), 2u);

  std::mt19937 twister(1234);
  for (const auto* run : runs) {
    // The declarators are evaluated left to right, so x0 is the earlier output and the low word.
    // For x1 = 2147483648 and x0 = 0 the draw is 0.5. The arithmetic stays in double and narrows
    // once at the end, which the exact comparison relies on.
    const double x0 = twister(), x1 = twister();
    EXPECT_EQ(run->value<float>(8), static_cast<float>((x1 * 4294967296.0 + x0) * 0x1p-64));
  }
  EXPECT_NE(runs[0]->value<float>(8), runs[1]->value<float>(8));
  // Slots 0 and 1 are textures and slot 8 is the seed, so the loop covers just the plain arguments
  // between them.
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(runs[0]->bytes(i), runs[1]->bytes(i)) << i;
}

TEST(GrainRandom, ConcurrentDrawsNeverSplitATwisterPair) {
  constexpr int threads = 4, draws = 2000;
  grain::reseed_random_engine(99);
  // Sized up front so that each worker appends only to its own inner vector and the outer one
  // never reallocates under the threads.
  std::vector<std::vector<float>> drawn(threads);
  {
    // The jthreads join when this block ends, so every draw is finished before the results are
    // read.
    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        for (int i = 0; i < draws; ++i) drawn[t].push_back(grain::next_random_value());
      });
    }
  }
  std::vector<float> all;
  for (const auto& d : drawn) all.insert(all.end(), d.begin(), d.end());
  std::mt19937 twister(99);
  std::vector<float> expected;
  for (int i = 0; i < threads * draws; ++i) {
    const double x0 = twister(), x1 = twister();
    expected.push_back(static_cast<float>((x1 * 4294967296.0 + x0) * 0x1p-64));
  }
  // Threads interleave in an unpredictable order, so only the collection of 8000 values can be
  // compared. Had two threads shared a pair of twister outputs, the mixed words would give values
  // absent from the expected list.
  std::sort(all.begin(), all.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);
}

TEST(FilmGrainKernel, CanvasTooLargeToAllocateThrowsBeforeAnyGrainDispatch) {
  State state;
  // Asks for about 1e24 texels, beyond what a 64-bit count can hold (about 1.8e19).
  state.grain.canvas_size = {1e12f, 1e12f};
  const auto pass = make_pass(state);
  DispatchRecorder recorder;
  EXPECT_THROW(pass->process(make_texture(8, 8), make_texture(8, 8)), texture::memory_exception);
  // Softening dispatches may already have been recorded when the exception leaves process, so the
  // loop rules out only the two grain functions.
  for (const auto& name : recorder.names()) EXPECT_EQ(name.find("film_grain"), std::string::npos) << name;
}

}  // namespace
}  // namespace velumbra
