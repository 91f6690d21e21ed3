// The copy pass on HD and UHD frames, beside a plain memory copy of the same bytes in the same
// run: the pass's cost over the memory system's floor. Run: build/gpu/bench/gpu_pass_bench

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gpu/device.h"
#include "gpu/kernel.h"

namespace velumbra {
namespace {

CommandQueue queue() {
  static CommandQueue shared = gpu_device_cache().get_default_command_queue();
  return shared;
}

void CopyPass(benchmark::State& state) {
  if (!queue()) {
    state.SkipWithError("no OpenCL device");
    return;
  }
  const size_t width = state.range(0), height = state.range(1);
  std::vector<float> texels(width * height * 4, 0.5f);
  TextureDesc desc = TextureDesc::rgba32float(width, height);
  auto source = TextureHolder::Make(queue(), desc, texels.data());
  auto destination = TextureHolder::Make(queue(), desc);
  PassKernel pass(queue(), source, destination, true, VELUMBRA_KERNEL_LIBRARY_PATH);
  pass.process();  // warm-up: first dispatch pays for the device's code generation
  for (auto _ : state) pass.process();
  state.SetBytesProcessed(state.iterations() * desc.get_length());
}

void MemoryCopy(benchmark::State& state) {
  const size_t bytes = state.range(0) * state.range(1) * 4 * sizeof(float);
  std::vector<char> source(bytes, 1), destination(bytes);
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), bytes);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// What a pass costs to build once its pipeline is cached: passes are made per frame.
void PassConstruction(benchmark::State& state) {
  if (!queue()) {
    state.SkipWithError("no OpenCL device");
    return;
  }
  PassKernel first(queue(), true, VELUMBRA_KERNEL_LIBRARY_PATH);
  for (auto _ : state) {
    PassKernel pass(queue(), true, VELUMBRA_KERNEL_LIBRARY_PATH);
    benchmark::DoNotOptimize(&pass);
  }
}

BENCHMARK(PassConstruction)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyPass)->Args({64, 64})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MemoryCopy)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velumbra

BENCHMARK_MAIN();
