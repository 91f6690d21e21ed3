// What a profile LUT costs to bring in: a square payload converted to a 3D LUT on the device,
// and .cube text parsed, each beside a plain copy of the same bytes in the same run.
// Run: build/lut/bench/lut_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "kernels/bench/frame_bench.h"
#include "lut/cube_parser.h"
#include "lut/lut_transform.h"
#include "lut/square_input.h"

namespace velumbra {
namespace {

using bench::queue;

size_t side_of(size_t level) { return level * level * level; }

// Square payload of `level` to a 3D LUT of its own size (level^2 points per axis), as the profile
// caches do on a miss: the identity, the conversion, the wait.
void SquareTo3D(benchmark::State& state) {
  if (!queue()) {
    state.SkipWithError("no OpenCL device");
    return;
  }
  const size_t side = side_of(state.range(0));
  CLutSquareInput square(queue());
  if (square.load_from_data(std::vector<float>(side * side * 4, 0.5f), side, side, 1)) {
    state.SkipWithError("square LUT upload failed");
    return;
  }
  auto convert = [&] {
    return CLutTransform(queue(), square, CLut::Type::lut_3d, 0, _VLBR_StreamSpace_(), VLBR_TransformDirectionProfile,
                         false, bench::library());
  };
  convert();  // warm-up: the device's code generation
  for (auto _ : state) benchmark::DoNotOptimize(convert());
  state.SetBytesProcessed(state.iterations() * side * side * 4 * sizeof(float));
}

// .cube text of n points per axis, as applications write it.
std::string cube_text(size_t n) {
  std::string text = "TITLE \"bench\"\nLUT_3D_SIZE " + std::to_string(n) + "\n";
  char line[64];
  for (size_t k = 0; k < n * n * n; ++k) {
    std::snprintf(line, sizeof line, "%.10f %.10f %.10f\n", double(k % n) / (n - 1), double(k / n % n) / (n - 1),
                  double(k / (n * n)) / (n - 1));
    text += line;
  }
  return text;
}

void CubeParse(benchmark::State& state) {
  const std::string text = cube_text(state.range(0));
  for (auto _ : state) {
    std::istringstream stream(text);
    CubeParser parser;
    stream >> parser;
    benchmark::DoNotOptimize(parser.data.data());
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}

void MemoryCopy(benchmark::State& state) { bench::copy_bytes(state, state.range(0)); }

BENCHMARK(SquareTo3D)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CubeParse)->Arg(33)->Arg(65)->Unit(benchmark::kMillisecond);
// The 512 x 512 payload's bytes, and the 65-point cube text's (about 1.1e7 bytes).
BENCHMARK(MemoryCopy)->Arg(512 * 512 * 16)->Arg(11'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velumbra

BENCHMARK_MAIN();
