// The output stages at HD and UHD, each beside a plain copy pass of the same frame in the same run:
// the output blend, the zone mapping alone, the whole false-colour view as the pipeline builds it
// (a new pass per frame over warm caches) and its parts (two bicubic legend resizes and three
// frame passes), and the first decode of a legend image on its own.
// Run: build/engine/output/bench/engine_output_bench

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/output/false_colors_kernel.h"
#include "engine/output/legend_images.h"
#include "engine/output/output_blend_kernel.h"
#include "engine/output/overlay_images.h"
#include "gpu/device.h"

namespace velumbra {
namespace {

const std::string library = VELUMBRA_KERNEL_LIBRARY_PATH;

CommandQueue queue() {
  static CommandQueue shared = gpu_device_cache().get_default_command_queue();
  return shared;
}

struct Frame {
  std::shared_ptr<TextureHolder> source, destination, input;
  size_t bytes;

  Frame(size_t width, size_t height) {
    const TextureDesc desc = TextureDesc::rgba32float(width, height);
    std::vector<float> texels(width * height * 4);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = float((i * 2654435761u) % 1000) / 1000.0f;
    source = TextureHolder::Make(queue(), desc, texels.data());
    input = TextureHolder::Make(queue(), desc, texels.data());
    destination = TextureHolder::Make(queue(), desc);
    bytes = desc.get_length();
  }
};

template <typename Run>
void run_frames(benchmark::State& state, Run&& run) {
  if (!queue()) return state.SkipWithError("no OpenCL device");
  const Frame frame(state.range(0), state.range(1));
  run(frame);  // warm-up: code generation, pipeline and legend caches
  for (auto _ : state) run(frame);
  state.SetBytesProcessed(state.iterations() * frame.bytes);
}

void FrameCopy(benchmark::State& state) {
  run_frames(state, [](const Frame& f) { PassKernel(queue(), f.source, f.destination, true, library).process(); });
}

void OutputBlend(benchmark::State& state) {
  State look;
  look.output.opacity.value = 50;
  run_frames(state, [&](const Frame& f) {
    OutputBlendKernel(queue(), look, f.input, f.source, f.destination, true, library).process();
  });
}

void ZoneMapping(benchmark::State& state) {
  run_frames(state, [](const Frame& f) {
    static const FalseColorsKernel pass(queue(), nullptr, nullptr, true, library);
    pass.zone_mapping()->process(f.source, f.destination);
  });
}

// As the pipeline runs it: a new pass per frame, in place on the destination.
void FalseColorsWhole(benchmark::State& state) {
  run_frames(state, [](const Frame& f) {
    FalseColorsKernel(queue(), f.destination, f.destination, true, library).process();
  });
}

// The same work from separate passes: both legend images resized to the frame, the ramp drawn,
// the zones mapped, the scale drawn.
void FalseColorsParts(benchmark::State& state) {
  const auto gradient = overlay::false_color_gradient_image::shared().get(queue(), overlay::resolution_4k);
  const auto scale = overlay::false_color_scale_image::shared().get(queue(), overlay::resolution_4k);
  if (!gradient || !scale) return state.SkipWithError("the legend images did not decode");
  const FalseColorsKernel zones(queue(), nullptr, nullptr, true, library);
  run_frames(state, [&](const Frame& f) {
    const OverlayKernel::Options over{1.0f, false, true};
    OverlayKernel ramp(queue(), f.destination, f.destination, gradient, over, ResampleKernel::bicubic, true, library);
    OverlayKernel labels(queue(), f.destination, f.destination, scale, over, ResampleKernel::bicubic, true, library);
    ramp.process();
    zones.zone_mapping()->process(f.destination, f.destination);
    labels.process();
  });
}

// The decode of one legend image into a fresh cache: what the first false-colour frame on a queue
// pays once per image.
void LegendFirstDecode(benchmark::State& state) {
  if (!queue()) return state.SkipWithError("no OpenCL device");
  const _VLBR_StreamSpace_ space;
  for (auto _ : state) {
    overlay::false_color_gradient_image cache;
    benchmark::DoNotOptimize(cache.get(queue(), overlay::resolution_1k, velumbra_falsecolor_gradient_1K,
                                       velumbra_falsecolor_gradient_1K_len, space));
  }
}

BENCHMARK(FrameCopy)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OutputBlend)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ZoneMapping)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FalseColorsWhole)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FalseColorsParts)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LegendFirstDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velumbra

BENCHMARK_MAIN();
