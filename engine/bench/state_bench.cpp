// Every render copies the state into each pass, and each profile pass resolves its LUT path from
// the shared string tables; these measure both against a plain copy of the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/state.h"
#include "lut/profile_info_protocol.h"

namespace velumbra {
namespace {

void BM_StateCopy(benchmark::State& bench) {
  State source;
  source.film.profile.set_id("kodak_2383");
  for (auto _ : bench) {
    State copy = source;
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
  bench.SetBytesProcessed(bench.iterations() * static_cast<int64_t>(sizeof(State)));
}
BENCHMARK(BM_StateCopy);

void BM_PlainCopyOfStateSize(benchmark::State& bench) {
  std::vector<unsigned char> source(sizeof(State), 1), destination(sizeof(State));
  for (auto _ : bench) {
    std::memcpy(destination.data(), source.data(), source.size());
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  bench.SetBytesProcessed(bench.iterations() * static_cast<int64_t>(sizeof(State)));
}
BENCHMARK(BM_PlainCopyOfStateSize);

void BM_ProfilePathLookup(benchmark::State& bench) {
  static const State::CLutFile reference = [] {
    network::ProfileInfoProtocol profile;
    profile.id = "kodak_2383";
    profile.local_path = "/home/user/.local/share/grain/LUTs/film/kodak_2383.mlut";
    State::CLutFile file;
    file.set(profile);
    return file;
  }();
  for (auto _ : bench) benchmark::DoNotOptimize(reference.get_path());
}
BENCHMARK(BM_ProfilePathLookup)->Threads(1)->Threads(4)->Threads(8);

void BM_PackStreamSpace(benchmark::State& bench) {
  const State state;
  for (auto _ : bench) benchmark::DoNotOptimize(pack_stream_space(state.input.space));
  bench.SetBytesProcessed(bench.iterations() * static_cast<int64_t>(sizeof(VLBR_StreamSpace)));
}
BENCHMARK(BM_PackStreamSpace);

}  // namespace
}  // namespace velumbra

BENCHMARK_MAIN();
