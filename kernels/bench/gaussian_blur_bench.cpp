// The per-channel Gaussian blur on a 1920 x 1080 frame at radius 10 (full resolution, 23 taps)
// and 40 (a quarter of the resolution), beside plain copies of the frame.
// Run: build/kernels/bench/kernels_gaussian_blur_bench

#include "kernels/bench/frame_bench.h"
#include "kernels/gaussian_blur.h"

namespace velumbra::bench {
namespace {

void GaussianBlurFrame(benchmark::State& state) {
  if (!queue()) return state.SkipWithError("no OpenCL device");
  ChannelsDesc::Transform plain;
  plain.beta = math::float4{1, 1, 1, 1};
  GaussianBlur blur(queue(), float(state.range(0)), plain, VLBR_EdgeClamp, 0.001f, true, library());
  blur.set_source(make_frame());
  blur.set_destination(make_frame());
  run_frames(state, blur);
}

BENCHMARK(FrameMemoryCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FrameCopyPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GaussianBlurFrame)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velumbra::bench

BENCHMARK_MAIN();
