// How much the cache saves: opening a camera container with a 512 × 512 payload from its cache
// (one small JSON file, one binary file, one decipher) against parsing the container.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "lut/container/blowfish.h"
#include "lut/container/camera_lut_xmp.h"
#include "lut/container/testing/lut_container_builder.h"

namespace {

namespace fs = std::filesystem;
using velumbra::CameraLutXmp;
using velumbra::testing::LutContainerBuilder;
using velumbra::testing::LutContainerKind;

struct Container {
  fs::path dir = fs::temp_directory_path() / ("lut_container_bench_" + std::to_string(::getpid()));
  std::string path = (dir / "camera.clut").string();
  std::string cache = (dir / "cache").string();

  Container() {
    velumbra::testing::install_test_keys();
    fs::create_directories(cache);
    LutContainerBuilder(LutContainerKind::camera)
        .attribute("nsid", "bench")
        .payload(velumbra::testing::square_lut_png(8))
        .write(path, velumbra::testing::test_keys().key);
  }
  ~Container() { fs::remove_all(dir); }
};

void BM_CameraOpenFromCache(benchmark::State& state) {
  Container container;
  const auto& key = velumbra::testing::test_keys().key;
  if (!CameraLutXmp::Open(container.path, key, container.cache, false)) state.SkipWithError("open failed");
  for (auto _ : state) {
    benchmark::DoNotOptimize(CameraLutXmp::Open(container.path, key, container.cache, false));
  }
}
BENCHMARK(BM_CameraOpenFromCache)->Unit(benchmark::kMicrosecond);

void BM_CameraOpenFromContainer(benchmark::State& state) {
  Container container;
  const auto& key = velumbra::testing::test_keys().key;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CameraLutXmp::Open(container.path, key, "", false));
  }
}
BENCHMARK(BM_CameraOpenFromContainer)->Unit(benchmark::kMicrosecond);

void BM_BlowfishDecrypt(benchmark::State& state) {
  const auto& keys = velumbra::testing::test_keys();
  std::vector<uint8_t> plain(static_cast<size_t>(state.range(0)), 0x5a), cipher_text, out;
  Blowfish(keys.key, keys.iv).encrypt(plain, cipher_text);
  for (auto _ : state) {
    Blowfish(keys.key, keys.iv).decrypt(cipher_text, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BlowfishDecrypt)->Arg(1 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
