// One frame through the grain stage alone and through the whole shipped pipeline (print, grain,
// colour head and saturation at their defaults, grain switched on), each beside a plain frame
// copy pass in the same run, at HD and UHD; the first grain frame after a control change, which
// builds the stage's grain bank, and the bank alone. Run: build/engine/pipeline/bench/engine_film_bench

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/grain/film_grain_kernel.h"
#include "engine/grain/grain_bank.h"
#include "engine/pipeline/film.h"
#include "gpu/device.h"

namespace velumbra {
namespace {

CommandQueue queue() {
  static CommandQueue shared = gpu_device_cache().get_default_command_queue();
  return shared;
}

struct Frame {
  std::shared_ptr<TextureHolder> source, destination;
  size_t bytes;

  Frame(size_t width, size_t height) {
    const TextureDesc desc = TextureDesc::rgba32float(width, height);
    std::vector<float> texels(width * height * 4, 0.4f);
    source = TextureHolder::Make(queue(), desc, texels.data());
    destination = TextureHolder::Make(queue(), desc);
    bytes = desc.get_length();
  }

};

// The shipped look: print, grain, colour head and print saturation at their defaults.
State shipped_state() {
  State state;
  state.grain.enabled = true;
  state.expand.include = false;
  // The shipped mask builds no input, halation, bloom, film profile or output stage.
  state.input.include = false;
  state.halation.include = false;
  state.bloom.include = false;
  state.film.include = false;
  state.output.include = false;
  state.output.false_colors.include = false;
  return state;
}

template <typename Run>
void run_frames(benchmark::State& state, Run&& run) {
  if (!queue()) {
    state.SkipWithError("no OpenCL device");
    return;
  }
  const Frame frame(state.range(0), state.range(1));
  run(frame);  // warm-up: code generation and pipeline cache
  for (auto _ : state) run(frame);
  state.SetBytesProcessed(state.iterations() * frame.bytes);
}

void FrameCopy(benchmark::State& state) {
  run_frames(state, [](const Frame& f) {
    PassKernel(queue(), f.source, f.destination, true, VELUMBRA_KERNEL_LIBRARY_PATH).process();
  });
}

void GrainStage(benchmark::State& state) {
  const State look = shipped_state();
  run_frames(state, [&](const Frame& f) {
    FilmGrainKernel(queue(), look, f.source, f.destination, true, VELUMBRA_KERNEL_LIBRARY_PATH).process();
  });
}

// The grain stage without the film's softening: the compose alone.
void GrainStageUnsoftened(benchmark::State& state) {
  State look = shipped_state();
  look.grain.resolution_factor = {0, 0, 0, 0, 0};
  run_frames(state, [&](const Frame& f) {
    FilmGrainKernel(queue(), look, f.source, f.destination, true, VELUMBRA_KERNEL_LIBRARY_PATH).process();
  });
}

// As the render path does it: a new pipeline per frame, run in emplace mode and dropped.
void ShippedPipeline(benchmark::State& state) {
  const State look = shipped_state();
  run_frames(state, [&](const Frame& f) {
    auto film = std::make_shared<processor::Film>(queue(), look, false, nullptr, nullptr, OverlaySettings{}, true,
                                                  VELUMBRA_KERNEL_LIBRARY_PATH);
    film->set_source(f.source);
    film->set_destination(f.destination);
    film->process(true);
  });
}

// The first frame after a Uniformity change: the stage builds the grain bank for the new value
// before it composes (a Size change costs the same). Each iteration takes a value not seen before,
// stepping up from the shipped one.
void GrainStageAfterAChange(benchmark::State& state) {
  State look = shipped_state();
  static float cluster_size = look.grain.cluster_size;  // across repetitions too: every frame a value never seen
  run_frames(state, [&](const Frame& f) {
    look.grain.cluster_size = cluster_size += 0.001f;
    FilmGrainKernel(queue(), look, f.source, f.destination, true, VELUMBRA_KERNEL_LIBRARY_PATH).process();
  });
}

// The grain bank alone, as an HD frame's first grain frame after a change builds it: one tile of
// 1024 texels at the footprint of the default canvas (5511 canvas texels over 1920), default
// controls.
void GrainBank(benchmark::State& state) {
  if (!queue()) {
    state.SkipWithError("no OpenCL device");
    return;
  }
  const grain::BankShape shape{1024, 1, 5511.0f / 1920, 5511.0f / 1920, 1.6f, 1.0f, 1.0f};
  grain::make_bank(queue(), shape, VELUMBRA_KERNEL_LIBRARY_PATH);
  for (auto _ : state) grain::make_bank(queue(), shape, VELUMBRA_KERNEL_LIBRARY_PATH);
}

// The generator alone over the default canvas's grain texture (5511 x 3100 for 16:9 frames).
void GrainGenerator(benchmark::State& state) {
  const auto grain = TextureDesc::rgba32float(state.range(0), state.range(1)).make(queue());
  FilmGrainGenerator generator(queue(), {}, grain, grain, true, VELUMBRA_KERNEL_LIBRARY_PATH);
  generator.process();
  for (auto _ : state) generator.process();
}

// What the grain texture's allocation on every run costs.
void GrainTextureAllocation(benchmark::State& state) {
  if (!queue()) {
    state.SkipWithError("no OpenCL device");
    return;
  }
  const TextureDesc desc = TextureDesc::rgba32float(state.range(0), state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(desc.make(queue()));
}

// The generator into a texture allocated for the run, as the stage does it: adds the first touch
// of the texture's memory to the generator's work.
void GrainGeneratorFreshTexture(benchmark::State& state) {
  if (!queue()) {
    state.SkipWithError("no OpenCL device");
    return;
  }
  const TextureDesc desc = TextureDesc::rgba32float(state.range(0), state.range(1));
  FilmGrainGenerator generator(queue(), {}, nullptr, nullptr, true, VELUMBRA_KERNEL_LIBRARY_PATH);
  for (auto _ : state) {
    const auto grain = desc.make(queue());
    generator.process(grain, grain);
  }
}

BENCHMARK(GrainGeneratorFreshTexture)->Args({5511, 3100})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GrainTextureAllocation)->Args({5511, 3100})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GrainGenerator)->Args({5511, 3100})->Args({1024, 1024})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FrameCopy)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GrainStage)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GrainStageUnsoftened)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GrainStageAfterAChange)->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GrainBank)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ShippedPipeline)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velumbra

BENCHMARK_MAIN();
