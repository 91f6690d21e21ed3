// Per-frame cost of the camera and film profile stages on HD and UHD frames, in place as the frame
// pipeline runs them, beside the copy pass and a plain memory copy of the same bytes in the same
// run. Run: build/engine/profile/bench/engine_profile_bench

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/tests/temp_dir.h"
#include "engine/defaults.h"
#include "engine/profile/camera_exposure_comp.h"
#include "engine/profile/camera_profile_kernel.h"
#include "engine/profile/film_normalize_kernel.h"
#include "engine/profile/film_profile_kernel.h"
#include "kernels/bench/frame_bench.h"
#include "lut/container/testing/lut_container_builder.h"
#include "lut/profile_info_protocol.h"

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

// A camera profile and a three-LUT film stock, 64 x 64 x 64 each (512 x 512 square images), in
// containers written once with the test keys.
class Profiles {
 public:
  Profiles() {
    testing::install_test_keys();
    Defaults::key = testing::test_keys().key;
    write(testing::LutContainerKind::camera, camera_, 1);
    write(testing::LutContainerKind::film, film_, 3);
  }

  State state(float iso_index) const {
    State state;
    state.input.space.type = kCameraStreamType;
    state.input.space.id = "camera";
    set(state.input.camera.profile, camera_);
    set(state.film.profile, film_);
    state.film.iso_index = iso_index;
    return state;
  }

 private:
  static void write(testing::LutContainerKind kind, const std::string& path, int luts) {
    testing::LutContainerBuilder builder(kind);
    builder.attribute("nsid", path);
    for (int i = 0; i < luts; ++i) builder.payload(testing::square_lut_png(8, 20 * i));
    builder.write(path, testing::test_keys().key);
  }
  void set(State::CLutFile& reference, const std::string& path) const {
    network::ProfileInfoProtocol record;
    record.id = record.local_path = path;
    reference.set(record);
    reference.set_cache_dir(dir_.file("cache"));
  }

  testing::TempDir dir_;
  const std::string camera_ = dir_.file("camera.clut");
  const std::string film_ = dir_.file("stock.mlut");
};

const Profiles& profiles() {
  static const Profiles shared;
  return shared;
}

// A pass without its profile would only copy: such a run measures nothing worth reporting.
template <typename Pass>
bool has_profile(const State& state) {
  return queue() && Pass(queue(), state, nullptr, nullptr, true, library()).profile() != nullptr;
}

void CameraProfile(benchmark::State& run) {
  const State state = profiles().state(0.0f);
  if (!has_profile<CameraProfileKernel>(state)) return run.SkipWithError("no camera profile");
  run_pass(run, [&](const auto& texture) {
    return std::make_unique<CameraProfileKernel>(queue(), state, texture, texture, true, library());
  });
}

void FilmProfile(benchmark::State& run, float iso_index) {
  const State state = profiles().state(iso_index);
  if (!has_profile<FilmProfileKernel>(state)) return run.SkipWithError("no film profile");
  run_pass(run, [&](const auto& texture) {
    return std::make_unique<FilmProfileKernel>(queue(), state, texture, texture, true, library());
  });
}

void FilmProfileRated(benchmark::State& run) { FilmProfile(run, 0.0f); }
void FilmProfilePushed(benchmark::State& run) { FilmProfile(run, 0.5f); }

void frames(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(CopyPass)->Apply(frames);
BENCHMARK(MemoryCopy)->Apply(frames);
BENCHMARK(Exposure)->Apply(frames);
BENCHMARK(Normalize)->Apply(frames);
BENCHMARK(CameraProfile)->Apply(frames);
BENCHMARK(FilmProfileRated)->Apply(frames);
BENCHMARK(FilmProfilePushed)->Apply(frames);

}  // namespace
}  // namespace velumbra

BENCHMARK_MAIN();
