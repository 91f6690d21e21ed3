// The fast blur on a 1920 x 1080 frame at radius 2, 10 and 40 (half resolution), beside plain copies
// of the frame. Run: build/engine/blur/bench/engine_fast_blur_bench

#include "engine/blur/fast_blur.h"
#include "kernels/bench/frame_bench.h"

namespace velumbra::bench {
namespace {

void FastBlurFrame(benchmark::State& state) {
  if (!queue()) return state.SkipWithError("no OpenCL device");
  FastBlur blur(queue(), make_frame(), make_frame(), float(state.range(0)), true, library());
  run_frames(state, blur);
}

BENCHMARK(FrameMemoryCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FrameCopyPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FastBlurFrame)->Arg(2)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velumbra::bench

BENCHMARK_MAIN();
