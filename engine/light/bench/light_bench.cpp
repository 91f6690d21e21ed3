// The chromatic-aberration reduction, the halation, the bloom and both through the mixer on one
// frame at HD and UHD, each beside a plain frame copy pass in the same run; and halation + bloom
// at three diffusion settings, whose cost must stay nearly flat because every blur runs reduced.
// Run: build/engine/light/bench/engine_light_bench

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ca/ca_reduction_kernel.h"
#include "engine/light/film_bloom_kernel.h"
#include "engine/light/halation_bloom_mixer.h"
#include "engine/light/halation_kernel.h"
#include "gpu/device.h"

namespace velumbra {
namespace {

CommandQueue queue() {
  static CommandQueue shared = [] {
    // The passes that take the installed library find the build tree's: a benchmark is in no bundle.
    device::set_lib_path(VELUMBRA_KERNEL_LIBRARY_PATH);
    return gpu_device_cache().get_default_command_queue();
  }();
  return shared;
}

// A frame with highlights to spread: soft structure up to 0.9 and small lights of 8 on a grid.
struct Frame {
  std::shared_ptr<TextureHolder> source, destination;
  size_t bytes;

  Frame(size_t width, size_t height) {
    const TextureDesc desc = TextureDesc::rgba32float(width, height);
    std::vector<float> texels(width * height * 4);
    for (size_t y = 0; y < height; ++y)
      for (size_t x = 0; x < width; ++x) {
        const bool light = x % 97 == 5 && y % 89 == 7;
        const float v = light ? 8.0f : 0.9f * float((x * 7 + y * 3) % 100) / 100.0f;
        float* t = &texels[4 * (y * width + x)];
        t[0] = v, t[1] = 0.8f * v, t[2] = 0.6f * v, t[3] = 1.0f;
      }
    source = TextureHolder::Make(queue(), desc, texels.data());
    destination = TextureHolder::Make(queue(), desc);
    bytes = desc.get_length();
  }
};

template <typename Pass>
void run_frames(benchmark::State& bench, const State& look) {
  if (!queue()) return bench.SkipWithError("no OpenCL device");
  const Frame frame(bench.range(0), bench.range(1));
  Pass pass(queue(), look, frame.source, frame.destination, true, VELUMBRA_KERNEL_LIBRARY_PATH);
  pass.process();  // warm-up: code generation and pipeline cache
  for (auto _ : bench) pass.process();
  bench.SetBytesProcessed(int64_t(bench.iterations() * frame.bytes));
}

State enabled(bool ca, bool halation, bool bloom) {
  State state;
  state.input.ca_reduction.enabled = ca;
  state.halation.enabled = halation;
  state.bloom.enabled = bloom;
  return state;
}

void FrameCopyPass(benchmark::State& bench) {
  if (!queue()) return bench.SkipWithError("no OpenCL device");
  const Frame frame(bench.range(0), bench.range(1));
  PassKernel pass(queue(), frame.source, frame.destination, true, VELUMBRA_KERNEL_LIBRARY_PATH);
  pass.process();
  for (auto _ : bench) pass.process();
  bench.SetBytesProcessed(int64_t(bench.iterations() * frame.bytes));
}

void CAReduction(benchmark::State& bench) { run_frames<CAReductionKernel>(bench, enabled(true, false, false)); }
void Halation(benchmark::State& bench) { run_frames<HalationKernel>(bench, enabled(false, true, false)); }
void Bloom(benchmark::State& bench) { run_frames<FilmBloomKernel>(bench, enabled(false, false, true)); }
void HalationAndBloom(benchmark::State& bench) {
  run_frames<HalationBloomMixer>(bench, enabled(false, true, true));
}

// Halation + bloom at HD with local_diffusion and diffusion_amount both at the third argument.
void HalationAndBloomDiffusion(benchmark::State& bench) {
  State look = enabled(false, true, true);
  look.halation.local_diffusion.value = look.bloom.bloom.diffusion_amount.value = float(bench.range(2));
  run_frames<HalationBloomMixer>(bench, look);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(FrameCopyPass)->Apply(Sizes);
BENCHMARK(CAReduction)->Apply(Sizes);
BENCHMARK(Halation)->Apply(Sizes);
BENCHMARK(Bloom)->Apply(Sizes);
BENCHMARK(HalationAndBloom)->Apply(Sizes);
BENCHMARK(HalationAndBloomDiffusion)
    ->Args({1920, 1080, 10})
    ->Args({1920, 1080, 50})
    ->Args({1920, 1080, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace velumbra

BENCHMARK_MAIN();
