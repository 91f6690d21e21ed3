#pragma once
// Shared by the GPU benchmarks of the kernels and the layers above: the queue, a 1920 x 1080
// frame, and the two plain copies of that frame (the copy pass and a memcpy of the same bytes)
// that every blur is measured beside in the same run; a memcpy of any size for other passes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "gpu/device.h"
#include "gpu/kernel.h"

namespace velumbra::bench {

inline CommandQueue queue() {
  static CommandQueue shared = gpu_device_cache().get_default_command_queue();
  return shared;
}

inline const std::string& library() {
  static const std::string path = VELUMBRA_KERNEL_LIBRARY_PATH;
  return path;
}

constexpr size_t frame_width = 1920, frame_height = 1080;

// A frame with some structure (a blur of a constant frame could be optimised away nowhere, but
// keeps the numbers honest about what a real frame costs).
inline std::shared_ptr<TextureHolder> make_frame() {
  std::vector<float> texels(frame_width * frame_height * 4);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = float((i * 2654435761u) % 1000) / 1000.0f;
  return TextureHolder::Make(queue(), TextureDesc::rgba32float(frame_width, frame_height), texels.data());
}

inline size_t frame_bytes() { return TextureDesc::rgba32float(frame_width, frame_height).get_length(); }

// Runs `pass` once to warm up (the first dispatch pays for code generation), then per iteration.
template <typename Pass>
void run_frames(benchmark::State& state, Pass& pass) {
  pass.process();
  for (auto _ : state) pass.process();
  state.SetBytesProcessed(state.iterations() * frame_bytes());
}

inline void FrameCopyPass(benchmark::State& state) {
  if (!queue()) return state.SkipWithError("no OpenCL device");
  PassKernel pass(queue(), make_frame(), make_frame(), true, library());
  run_frames(state, pass);
}

// A plain memcpy of `bytes` per iteration: the floor a pass of that many bytes is measured beside.
inline void copy_bytes(benchmark::State& state, size_t bytes) {
  std::vector<char> source(bytes, 1), destination(bytes);
  for (auto _ : state) {
    std::memcpy(destination.data(), source.data(), source.size());
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

inline void FrameMemoryCopy(benchmark::State& state) { copy_bytes(state, frame_bytes()); }

}  // namespace velumbra::bench
