// Per-frame cost of the camera and film profile stages on HD and UHD frames, in place as the frame
// pipeline runs them, beside the copy pass and a plain memory copy of the same bytes in the same
// run. Run: build/engine/profile/bench/engine_profile_bench

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/profile/camera_exposure_comp.h"
#include "engine/profile/film_normalize_kernel.h"
#include "kernels/bench/frame_bench.h"

namespace velumbra {
namespace {

using bench::library;
using bench::queue;

std::shared_ptr<TextureHolder> frame(const benchmark::State& run) {
  const size_t width = run.range(0), height = run.range(1);
  std::vector<float> texels(width * height * 4);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = float((i * 2654435761u) % 1200) / 1000.0f;
  return TextureHolder::Make(queue(), TextureDesc::rgba32float(width, height), texels.data());
}

size_t frame_bytes(const benchmark::State& run) {
  return TextureDesc::rgba32float(run.range(0), run.range(1)).get_length();
}

// Builds the pass over one frame, in place, then runs it once to warm up and per iteration.
void run_pass(benchmark::State& run,
              const std::function<std::unique_ptr<Kernel>(const std::shared_ptr<TextureHolder>&)>& make) {
  if (!queue()) return run.SkipWithError("no OpenCL device");
  const auto texture = frame(run);
  const std::unique_ptr<Kernel> pass = make(texture);
  pass->process();
  for (auto _ : run) pass->process();
  run.SetBytesProcessed(run.iterations() * frame_bytes(run));
}

void CopyPass(benchmark::State& run) {
  run_pass(run, [](const auto& texture) {
    return std::make_unique<PassKernel>(queue(), texture, texture, true, library());
  });
}

void MemoryCopy(benchmark::State& run) { bench::copy_bytes(run, frame_bytes(run)); }

void Exposure(benchmark::State& run) {
  State state;
  state.input.camera.exposure.compensation = 0.5f;
  run_pass(run, [&](const auto& texture) {
    return std::make_unique<CameraExposureComp>(queue(), state, texture, texture, true, library());
  });
}

void Normalize(benchmark::State& run) {
  run_pass(run, [](const auto& texture) {
    return std::make_unique<FilmNormalizeKernel>(queue(), texture, texture, false, true, library());
  });
}

void frames(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(CopyPass)->Apply(frames);
BENCHMARK(MemoryCopy)->Apply(frames);
BENCHMARK(Exposure)->Apply(frames);
BENCHMARK(Normalize)->Apply(frames);

}  // namespace
}  // namespace velumbra

BENCHMARK_MAIN();
