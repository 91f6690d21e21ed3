// What a choice-list refresh costs: the storages reopen the file and decode every listed blob on
// each call, so these grow with the catalogue.

#include <benchmark/benchmark.h>

#include <string>

#include "profiles/testing/catalogue_fixture.h"

namespace {

using velumbra::testing::CatalogueFixture;

// Ids run from "film-0" to "film-<count - 1>". The lookup of "film-3" in BM_FilmById therefore
// needs a count of at least 4, which the smaller run of 10 meets.
void fill_films(CatalogueFixture& fixture, int count) {
  for (int i = 0; i < count; ++i) {
    fixture.add_film(fixture.film_profile("film-" + std::to_string(i)));
  }
}

// Filling the fixture and creating the storage happen before the timing loop, so the measured time
// is that of get_ids alone.
void BM_FilmIds(benchmark::State& state) {
  CatalogueFixture fixture;
  fill_films(fixture, static_cast<int>(state.range(0)));
  const auto films = fixture.film_storage();
  for (auto _ : state) benchmark::DoNotOptimize(films->get_ids(-1));
}
BENCHMARK(BM_FilmIds)->Arg(10)->Arg(200);

void BM_FilmByIndex(benchmark::State& state) {
  CatalogueFixture fixture;
  fill_films(fixture, static_cast<int>(state.range(0)));
  const auto films = fixture.film_storage();
  for (auto _ : state) benchmark::DoNotOptimize(films->get_by_index(0, -1));
}
BENCHMARK(BM_FilmByIndex)->Arg(10)->Arg(200);

void BM_FilmById(benchmark::State& state) {
  CatalogueFixture fixture;
  fill_films(fixture, static_cast<int>(state.range(0)));
  const auto films = fixture.film_storage();
  for (auto _ : state) benchmark::DoNotOptimize(films->get_by_id("film-3", -1));
}
BENCHMARK(BM_FilmById)->Arg(10)->Arg(200);

// The profile table has a unique index over vendor, model and format. Vendor and model are fixed
// here, so each profile gets its own format, such as "camera-0-format"; with a shared one the
// profiles would replace one another and the list would not grow with the count.
void BM_CameraList(benchmark::State& state) {
  CatalogueFixture fixture;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    const std::string id = "camera-" + std::to_string(i);
    fixture.add_camera(fixture.camera_profile(id, "arri", "alexa", id + "-format"));
  }
  const auto cameras = fixture.camera_storage();
  for (auto _ : state) benchmark::DoNotOptimize(cameras->get_list("arri", "alexa", -1));
}
BENCHMARK(BM_CameraList)->Arg(10)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
