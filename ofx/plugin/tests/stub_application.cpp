// Stands in for the external LUT generator and profile fetcher in the button test bundles. Told by
// the environment what to do:
// - VELUMBRA_STUB_ADD_FILM=<id>: adds a film profile of that id (and a stand-in LUT container) to
//   the film catalogue of the storage folder named by the application id after "-c";
// - VELUMBRA_STUB_RECORD=<folder>: then writes its arguments (after argv[0]), each followed by a
//   zero byte, to "<folder>/<executable name>.args", whole or not at all;
// - VELUMBRA_STUB_RELEASE=<path>: then waits until that file exists (two minutes at most).

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/file.h"
#include "core/string_hash.h"
#include "profiles/film/profile_storage.h"

namespace {

namespace fs = std::filesystem;

int add_film(const std::vector<std::string>& arguments, const std::string& id) {
  std::string app_id;
  for (size_t i = 0; i + 1 < arguments.size(); ++i)
    if (arguments[i] == "-c") app_id = arguments[i + 1];
  auto storage = velumbra::platform::user_storage_dir(app_id);
  if (!storage) return 10;
  velumbra::film::ProfileInfo profile;
  profile.id = id;
  profile.caption = id + " caption";
  profile.url = "https://profiles.invalid/" + id;
  profile.local_path = *storage + "/LUTs/film/" + std::to_string(velumbra::string_hash(id)) + ".mlut";
  profile.is_published = true;
  fs::create_directories(fs::path(profile.local_path).parent_path());
  std::ofstream(profile.local_path) << "lut";
  velumbra::platform::film::ProfileStorage films(*storage, false);
  return films.add(profile, true) ? 11 : 0;
}

int record(const std::vector<std::string>& arguments, const std::string& folder, const char* argv0) {
  const fs::path path = fs::path(folder) / (fs::path(argv0).filename().string() + ".args");
  const fs::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary);
    for (const std::string& argument : arguments) out.write(argument.c_str(), std::streamsize(argument.size() + 1));
    if (!out) return 20;
  }
  std::error_code error;
  fs::rename(partial, path, error);
  return error ? 21 : 0;
}

void wait_for(const std::string& path) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!fs::exists(path) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (const char* id = std::getenv("VELUMBRA_STUB_ADD_FILM"))
    if (int failed = add_film(arguments, id)) return failed;
  if (const char* folder = std::getenv("VELUMBRA_STUB_RECORD"))
    if (int failed = record(arguments, folder, argv[0])) return failed;
  if (const char* release = std::getenv("VELUMBRA_STUB_RELEASE")) wait_for(release);
  return 0;
}
