// The channel split and merge around the per-channel filters on a 1920 x 1080 frame, each with the
// plain (identity) transform and the logarithmic one, beside a copy of the frame.
// Run: build/kernels/bench/kernels_channels_bench

#include "kernels/bench/frame_bench.h"
#include "kernels/channels.h"

namespace velumbra::bench {
namespace {

ChannelsDesc::Transform transform(bool logarithmic) {
  ChannelsDesc::Transform t;
  t.alpha = math::float4{6.35f, 4.35f, 4.0f, 0.0f};
  t.active = logarithmic ? math::uint4{1u, 1u, 1u, 0u} : math::uint4{0u, 0u, 0u, 0u};
  t.direction = VLBR_ChannelForward;
  return t;
}

void ChannelSplit(benchmark::State& state) {
  if (!queue()) return state.SkipWithError("no OpenCL device");
  ChannelsInput split(queue(), make_frame(), transform(state.range(0) != 0), {}, true, library());
  run_frames(state, split);
}

void ChannelMerge(benchmark::State& state) {
  if (!queue()) return state.SkipWithError("no OpenCL device");
  ChannelsInput split(queue(), make_frame(), transform(state.range(0) != 0), {}, true, library());
  split.process();
  ChannelsOutput merge(queue(), make_frame(), split.get_channels(), transform(state.range(0) != 0).inverted(), true,
                       library());
  run_frames(state, merge);
}

BENCHMARK(FrameCopyPass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ChannelSplit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ChannelMerge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velumbra::bench

BENCHMARK_MAIN();
