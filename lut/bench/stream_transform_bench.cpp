// The stream transform over a frame, as the pipeline runs it first and last: a 33^3 LUT, the
// 65^3 ACEScct LUT and the identity space (a plain copy inside the kernel), beside the copy pass
// over the same frame in the same run, at HD and UHD. Part of lut_bench.

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "kernels/bench/frame_bench.h"
#include "lut/stream_transform.h"
#include "lut/vel2020.h"

namespace velumbra {
namespace {

using bench::library;
using bench::queue;

enum SpaceKind { identity_space = 0, lut_33 = 1, aces_cct = 2 };

_VLBR_StreamSpace_ space_of(SpaceKind kind) {
  static const std::vector<float> grid33 = identity_lut_grid(33);
  _VLBR_StreamSpace_ space;
  space.function_is_identity = true;
  space.first_matrix.eye();
  space.second_matrix.eye();
  switch (kind) {
    case identity_space:
      space.id = "rec_709_g22";
      space.set_lut_part(stream_space_transform_lut_identity());
      break;
    case lut_33:
      space.id = "bench_lut_33";
      space.forward_lut = space.inverse_lut = {true, 33, 4, grid33.data()};
      break;
    case aces_cct:
      space.id = "aces_cct_ap1";
      space.forward_lut = ocio::VEL2020::forward::lut::params();
      space.inverse_lut = ocio::VEL2020::inverse::lut::params();
      break;
  }
  return space;
}

// A frame like a picture: smooth gradients over [0, 1.25) per channel, so neighbouring pixels
// look up neighbouring LUT cells as they do in real footage.
std::shared_ptr<TextureHolder> frame(size_t width, size_t height) {
  std::vector<float> texels;
  texels.reserve(width * height * 4);
  for (size_t y = 0; y < height; ++y)
    for (size_t x = 0; x < width; ++x) {
      const float u = float(x) / float(width), v = float(y) / float(height);
      texels.insert(texels.end(), {1.25f * u, 1.25f * v, 0.5f * (u + v), 1.0f});
    }
  return TextureHolder::Make(queue(), TextureDesc::rgba32float(width, height), texels.data());
}

// Besides the time per frame, the process's CPU time per frame ("cpu_ms": every thread of a CPU
// device's driver included), which other builds running on the machine disturb far less.
template <typename Pass>
void run(benchmark::State& state, Pass& pass, size_t width, size_t height) {
  pass.process();  // warm-up: code generation and the LUT upload
  const std::clock_t start = std::clock();
  for (auto _ : state) pass.process();
  const double cpu_ms = 1000.0 * double(std::clock() - start) / CLOCKS_PER_SEC;
  state.counters["cpu_ms"] = benchmark::Counter(cpu_ms, benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(state.iterations() * TextureDesc::rgba32float(width, height).get_length());
}

void StreamTransformPass(benchmark::State& state) {
  if (!queue()) return state.SkipWithError("no OpenCL device");
  const size_t width = state.range(0), height = state.range(1);
  StreamTransform pass(queue(), frame(width, height), frame(width, height), space_of(SpaceKind(state.range(2))),
                       VLBR_TransformDirectionInverse, 1.0f, true, library());
  run(state, pass, width, height);
}

void StreamFrameCopyPass(benchmark::State& state) {
  if (!queue()) return state.SkipWithError("no OpenCL device");
  const size_t width = state.range(0), height = state.range(1);
  PassKernel pass(queue(), frame(width, height), frame(width, height), true, library());
  run(state, pass, width, height);
}

// Third argument: 0 the identity space, 1 a 33^3 LUT, 2 the 65^3 ACEScct LUT.
BENCHMARK(StreamFrameCopyPass)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StreamTransformPass)
    ->ArgsProduct({{1920}, {1080}, {identity_space, lut_33, aces_cct}})
    ->ArgsProduct({{3840}, {2160}, {identity_space, lut_33, aces_cct}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace velumbra
