// Per-frame cost of the film-look passes on HD and UHD frames, in place as the frame pipeline
// runs them, beside a plain memory copy of the same bytes in the same run.
// Run: build/engine/look/bench/engine_look_bench

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/look/gate_weave_kernel.h"
#include "engine/look/print_kernels.h"
#include "engine/look/vignette_kernel.h"
#include "gpu/device.h"

namespace velumbra {
namespace {

CommandQueue queue() {
  static CommandQueue shared = gpu_device_cache().get_default_command_queue();
  return shared;
}

// Every control moved off neutral, so each pass does its whole work.
State working_state() {
  State state;
  state.print.exposure = 0.5f;
  state.print.tonal_contrast.value = 20;
  state.print.color_density.value = 30;
  state.print.print_film_emulation = true;
  state.print.color_head.yellow.value = 10;
  state.print.color_head.magenta.value = -5;
  state.print.color_head.preserve_density = true;
  state.print.saturation.value = 80;
  state.expand.blacks.value = 5;
  state.expand.whites.value = 95;
  state.vignette.exposure.value = -1;
  state.gate_weave.scale = 0.985f;
  state.gate_weave.translate_x = 0.001f;
  state.gate_weave.translate_y = -0.0007f;
  state.gate_weave.angle = 0.003f;
  return state;
}

template <typename Pass>
void LookPass(benchmark::State& run, const State& look) {
  if (!queue()) {
    run.SkipWithError("no OpenCL device");
    return;
  }
  const size_t width = run.range(0), height = run.range(1);
  const TextureDesc desc = TextureDesc::rgba32float(width, height);
  std::vector<float> texels(width * height * 4, 0.3f);
  auto frame = TextureHolder::Make(queue(), desc, texels.data());
  Pass pass(queue(), look, frame, frame, true, VELUMBRA_KERNEL_LIBRARY_PATH);
  pass.process();  // warm-up: the first dispatch pays for the device's code generation
  for (auto _ : run) pass.process();
  run.SetBytesProcessed(run.iterations() * desc.get_length());
}

void MemoryCopy(benchmark::State& run) {
  const size_t bytes = run.range(0) * run.range(1) * 4 * sizeof(float);
  std::vector<char> source(bytes, 1), destination(bytes);
  for (auto _ : run) {
    std::memcpy(destination.data(), source.data(), bytes);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  run.SetBytesProcessed(run.iterations() * bytes);
}

void frames(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
}

template <typename Pass>
void add(const char* name, const State& look) {
  frames(benchmark::RegisterBenchmark(name, [look](benchmark::State& run) { LookPass<Pass>(run, look); }));
}

const bool registered = [] {
  add<FilmPrintKernel>("Print/neutral", State{});
  add<FilmPrintKernel>("Print", working_state());
  add<ColorHeadKernel>("ColorHead", working_state());
  add<FilmSaturationKernel>("Saturation", working_state());
  add<FilmExpandKernel>("Expand", working_state());
  add<VignetteKernel>("Vignette", working_state());
  add<GateWeaveKernel>("GateWeave", working_state());
  return true;
}();

BENCHMARK(MemoryCopy)->Apply(frames);

}  // namespace
}  // namespace velumbra

BENCHMARK_MAIN();
