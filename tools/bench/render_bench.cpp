// Per-frame time of the shipped effect through the project's host, beside the same render with the
// grain switched off (the copy road: upload, pipeline, download) and a plain copy of the frame's
// bytes, all in one run, on CPU images and on the host's OpenCL queue.
//
// usage: velumbra_plugin_render_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "tools/host/host.h"
#include "tools/host/instance.h"
#include "tools/host/plugin.h"

namespace {

using velumbra::host::Frame;
using velumbra::host::RenderMode;

velumbra::host::Plugin* plugin() {
  static std::unique_ptr<velumbra::host::Host> host;
  static velumbra::host::Plugin* loaded = nullptr;
  if (!host) {
    const auto storage = std::filesystem::temp_directory_path() / "velumbra_plugin_bench";
    std::filesystem::create_directories(storage);
    setenv("XDG_DATA_HOME", storage.c_str(), 1);
    auto created = velumbra::host::Host::create();
    if (!created) return nullptr;
    host = std::move(*created);
    auto result = host->load_plugin(VELUMBRA_PLUGIN_BUNDLE, "org.velumbra.grain.v4");
    loaded = result ? *result : nullptr;
  }
  return loaded;
}

Frame picture(int width, int height) {
  Frame frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float* p = frame.at(x, y);
      p[0] = float(x) / float(width);
      p[1] = float(y) / float(height);
      p[2] = 0.5f;
      p[3] = 1.0f;
    }
  return frame;
}

void render(benchmark::State& state, int width, int height, bool grain, RenderMode mode) {
  auto* effect = plugin();
  if (!effect) return state.SkipWithError("the plug-in bundle could not be loaded");
  auto instance = effect->create_instance(kOfxImageEffectContextFilter);
  if (!instance) return state.SkipWithError(instance.error().message().c_str());
  if (!grain && (*instance)->set_param_text("grainEnabled", "false")) return state.SkipWithError("grainEnabled");
  const Frame source = picture(width, height);
  // The first frame builds the kernel library for the queue's context: not part of a frame's cost.
  Frame output;
  if ((*instance)->render(source, {0, mode}, output)) return state.SkipWithError("render failed");
  // The output picture and the instance's image buffers are reused, as a host rendering a
  // sequence does: the frame's cost is the effect's, not the host's allocations.
  for (auto _ : state) {
    if ((*instance)->render(source, {0, mode}, output)) return state.SkipWithError("render failed");
    benchmark::DoNotOptimize(output.pixels.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.bytes()));
}

void copy(benchmark::State& state, int width, int height) {
  const Frame source = picture(width, height);
  Frame target(width, height);
  for (auto _ : state) {
    std::memcpy(target.pixels.data(), source.pixels.data(), source.bytes());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.bytes()));
}

const bool registered = [] {
  for (auto [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    benchmark::RegisterBenchmark(("memcpy/" + size).c_str(), copy, width, height)->Unit(benchmark::kMillisecond);
    for (auto [mode, mode_name] : {std::pair{RenderMode::cpu, "cpu"}, std::pair{RenderMode::opencl, "opencl"}}) {
      for (bool grain : {false, true}) {
        const std::string name = std::string(grain ? "shipped/" : "grain_off/") + mode_name + "/" + size;
        benchmark::RegisterBenchmark(name.c_str(), render, width, height, grain, mode)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
      }
    }
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
