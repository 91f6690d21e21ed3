#include "tools/render/output_paths.h"

#include <unistd.h>

#include <cstdio>
#include <set>

#include "tools/render/image_io.h"

namespace velumbra::render {

namespace fs = std::filesystem;

namespace {

std::string padded(int number, size_t width) {
  std::string text = std::to_string(number);
  return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

}  // namespace

Expected<std::vector<fs::path>> output_paths(const fs::path& output, const std::vector<fs::path>& inputs, int frames) {
  std::vector<fs::path> paths;
  std::error_code error;
  const std::string text = output.string();
  const size_t hash = text.find('#');
  const fs::path& first_input = inputs.front();
  auto input_of = [&](int frame) -> const fs::path& { return inputs.size() > 1 ? inputs[frame] : first_input; };

  if (frames == 1 && hash == std::string::npos) {
    paths.push_back(fs::is_directory(output, error) ? output / first_input.filename() : output);
  } else if (hash != std::string::npos) {
    size_t end = hash;
    while (end < text.size() && text[end] == '#') ++end;
    if (text.find('#', end) != std::string::npos)
      return std::unexpected(Error(CommonError::parse_error, "output pattern " + text + " has more than one run of '#'"));
    for (int frame = 0; frame < frames; ++frame)
      paths.emplace_back(text.substr(0, hash) + padded(frame, end - hash) + text.substr(end));
  } else {
    if (fs::exists(output, error) && !fs::is_directory(output, error))
      return std::unexpected(Error(CommonError::parse_error,
                                   "several frames need a folder or a pattern with '#' as output; " + text + " is a file"));
    for (int frame = 0; frame < frames; ++frame) {
      const fs::path& input = input_of(frame);
      paths.push_back(output / (input.stem().string() + "_" + padded(frame, 4) + input.extension().string()));
    }
  }

  std::set<fs::path> seen;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (!supported_extension(paths[i]))
      return std::unexpected(Error(CommonError::parse_error, "output " + paths[i].string() +
                                                                 " has no known image extension (.png, .tif, .tiff, .exr, .jpg, .jpeg)"));
    if (!seen.insert(fs::weakly_canonical(paths[i], error)).second)
      return std::unexpected(Error(CommonError::parse_error, "two frames would be written to " + paths[i].string()));
    for (const auto& input : inputs)
      if (fs::equivalent(input, paths[i], error))
        return std::unexpected(Error(CommonError::parse_error, "output " + paths[i].string() + " would overwrite an input"));
  }
  return paths;
}

PendingOutputs::~PendingOutputs() {
  if (committed_) return;
  std::error_code error;
  for (const auto& [temporary, final_path] : files_) fs::remove(temporary, error);
  for (auto it = created_folders_.rbegin(); it != created_folders_.rend(); ++it) fs::remove(*it, error);
}

Expected<fs::path> PendingOutputs::add(const fs::path& final_path) {
  const fs::path folder = final_path.parent_path().empty() ? fs::path(".") : final_path.parent_path();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty() && !fs::exists(p, error); p = p.parent_path()) missing.push_back(p);
    fs::create_directories(folder, error);
    if (error) return std::unexpected(Error(CommonError::access_error, "cannot create folder " + folder.string() + ": " + error.message()));
    created_folders_.insert(created_folders_.end(), missing.rbegin(), missing.rend());
  }
  const fs::path temporary = folder / ("." + final_path.stem().string() + ".tmp" + std::to_string(getpid()) + "-" +
                                       std::to_string(files_.size()) + final_path.extension().string());
  files_.emplace_back(temporary, final_path);
  return temporary;
}

Error PendingOutputs::commit() {
  for (const auto& [temporary, final_path] : files_) {
    std::error_code error;
    fs::rename(temporary, final_path, error);
    if (error) return Error(CommonError::access_error, "cannot move " + temporary.string() + " to " + final_path.string() + ": " + error.message());
  }
  committed_ = true;
  return {};
}

}  // namespace velumbra::render
