/*
 * Works out the final path of each frame, then carries the frames there as one transaction. Paths
 * are settled and checked before anything is written; a PendingOutputs then hands out hidden
 * temporary names, and commit renames them into place or puts the destinations back. Without a
 * commit the destructor removes the temporaries and the folders made for them. One process-wide
 * mutex covers every instance, because discard_all may come from the signal thread at any moment.
 */
#include "tools/render/output_paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

#include "tools/render/image_io.h"

namespace velumbra::render {

namespace fs = std::filesystem;

namespace {

// The width is a minimum: padded(7, 4) is "0007", while padded(12345, 4) stays "12345", so large
// frame numbers remain distinct.
std::string padded(int number, size_t width) {
  std::string text = std::to_string(number);
  return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

}  // namespace

// Needs at least one input, since the first is read unconditionally, and with several inputs no
// more frames than inputs. Creates nothing on disk.
Expected<std::vector<fs::path>> output_paths(const fs::path& output, const std::vector<fs::path>& inputs, int frames) {
  std::vector<fs::path> paths;
  std::error_code error;
  const std::string text = output.string();
  const size_t hash = text.find('#');
  const fs::path& first_input = inputs.front();
  auto input_of = [&](int frame) -> const fs::path& { return inputs.size() > 1 ? inputs[frame] : first_input; };

  if (frames == 1 && hash == std::string::npos) {
    // Only a folder that already exists receives the input's name. Otherwise the output is taken
    // as a file name, and one without an image extension is refused below.
    paths.push_back(fs::is_directory(output, error) ? output / first_input.filename() : output);
  } else if (hash != std::string::npos) {
    // For "out/f_###.exr" the run spans positions 6 to 9, so the width is 3 and frame 12 becomes
    // "out/f_012.exr". A single frame with a pattern also comes here and gets number 0.
    size_t end = hash;
    while (end < text.size() && text[end] == '#') ++end;
    if (text.find('#', end) != std::string::npos)
      return std::unexpected(Error(CommonError::parse_error, "output pattern " + text + " has more than one run of '#'"));
    for (int frame = 0; frame < frames; ++frame)
      paths.emplace_back(text.substr(0, hash) + padded(frame, end - hash) + text.substr(end));
  } else {
    // A folder that does not exist yet is accepted; PendingOutputs creates it when the first file
    // is added.
    if (fs::exists(output, error) && !fs::is_directory(output, error))
      return std::unexpected(Error(CommonError::parse_error,
                                   "several frames need a folder or a pattern with '#' as output; " + text + " is a file"));
    for (int frame = 0; frame < frames; ++frame) {
      const fs::path& input = input_of(frame);
      // A single input shot.png rendered as three frames gives shot_0000.png to shot_0002.png.
      paths.push_back(output / (input.stem().string() + "_" + padded(frame, 4) + input.extension().string()));
    }
  }

  std::set<fs::path> seen;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (!supported_extension(paths[i]))
      return std::unexpected(Error(CommonError::parse_error, "output " + paths[i].string() +
                                                                 " has no known image extension (.png, .tif, .tiff, .exr, .jpg, .jpeg)"));
    // weakly_canonical resolves links and dots in the part of the path that exists, so two
    // spellings of one destination count as the same.
    if (!seen.insert(fs::weakly_canonical(paths[i], error)).second)
      return std::unexpected(Error(CommonError::parse_error, "two frames would be written to " + paths[i].string()));
    // Each output is compared with every input by file identity, not by name, so an input reached
    // through a link is caught too.
    for (const auto& input : inputs)
      if (fs::equivalent(input, paths[i], error))
        return std::unexpected(Error(CommonError::parse_error, "output " + paths[i].string() + " would overwrite an input"));
  }
  return paths;
}

namespace {

// Guards every PendingOutputs and the list of those alive; discard_all takes it from the thread that
// waits for signals. Both are never destroyed, so a signal during the process's exit finds them.
std::mutex& outputs_mutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

std::set<PendingOutputs*>& live_outputs() {
  static auto* outputs = new std::set<PendingOutputs*>;
  return *outputs;
}

// A bare file name has an empty parent, which the folder checks could not use, so it becomes ".".
fs::path folder_of(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

// A hidden name beside `file` that no other run of this tool uses.
fs::path hidden_beside(const fs::path& file, const std::string& stem, const char* kind, size_t index) {
  // For out/a.png in process 4711 the first temporary is out/.a.tmp4711-0.png. The index separates
  // files of equal stem and extension within one instance.
  return folder_of(file) / ("." + stem + "." + kind + std::to_string(getpid()) + "-" + std::to_string(index) +
                            file.extension().string());
}

}  // namespace

PendingOutputs::PendingOutputs() {
  std::lock_guard lock(outputs_mutex());
  live_outputs().insert(this);
}

// Leaves the list under the lock before the members are destroyed, so discard_all cannot reach a
// dying instance.
PendingOutputs::~PendingOutputs() {
  std::lock_guard lock(outputs_mutex());
  live_outputs().erase(this);
  if (!committed_) discard_locked();
}

// The caller must hold the mutex. Clearing both lists makes a second call do nothing.
void PendingOutputs::discard_locked() {
  std::error_code error;
  for (const auto& [temporary, final_path] : files_) fs::remove(temporary, error);
  // Folders are stored outermost first, so going backwards empties each before its parent is
  // tried. fs::remove deletes only empty folders, so one that holds other files stays.
  for (auto it = created_folders_.rbegin(); it != created_folders_.rend(); ++it) fs::remove(*it, error);
  files_.clear();
  created_folders_.clear();
}

void PendingOutputs::discard_all() {
  // Taken for good: the process ends right after, and a render thread that took the lock next would
  // write a new temporary (and its folders) after they were removed.
  outputs_mutex().lock();
  for (PendingOutputs* outputs : live_outputs())
    if (!outputs->committed_) outputs->discard_locked();
}

// The lock covers only the choice of the name; the caller creates the file afterwards, without the
// wait that write gives.
Expected<fs::path> PendingOutputs::add(const fs::path& final_path) {
  std::lock_guard lock(outputs_mutex());
  return add_locked(final_path);
}

// The writer runs with the mutex held, so writes from several threads take turns, and a writer
// that called back into any PendingOutputs would deadlock.
Error PendingOutputs::write(const fs::path& final_path, const std::function<Error(const fs::path&)>& writer) {
  std::lock_guard lock(outputs_mutex());
  auto temporary = add_locked(final_path);
  if (!temporary) return temporary.error();
  Error error = writer(*temporary);
  // An Error is false on success, so this is the normal way out.
  if (!error) return error;
  // The hidden name means nothing to the user; the message names the file asked for.
  std::string message = error.message();
  for (size_t at; (at = message.find(temporary->string())) != std::string::npos;)
    message.replace(at, temporary->string().size(), final_path.string());
  return Error(error.condition(), message);
}

Expected<fs::path> PendingOutputs::add_locked(const fs::path& final_path) {
  const fs::path folder = folder_of(final_path);
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    std::vector<fs::path> missing;
    // Collected before the folders are created, since afterwards none would be missing. The walk
    // goes from the innermost outwards, hence the reversed insertion below.
    for (fs::path p = folder; !p.empty() && !fs::exists(p, error); p = p.parent_path()) missing.push_back(p);
    fs::create_directories(folder, error);
    if (error) return std::unexpected(Error(CommonError::access_error, "cannot create folder " + folder.string() + ": " + error.message()));
    created_folders_.insert(created_folders_.end(), missing.rbegin(), missing.rend());
  }
  const fs::path temporary = hidden_beside(final_path, final_path.stem().string(), "tmp", files_.size());
  // Recorded before the file exists, so that a half-written file from a failed writer is removed
  // as well.
  files_.emplace_back(temporary, final_path);
  return temporary;
}

Error PendingOutputs::commit() {
  std::lock_guard lock(outputs_mutex());
  const auto cannot_write = [](const fs::path& final_path, const std::string& why) {
    return Error(CommonError::access_error, "cannot write " + final_path.string() + ": " + why);
  };
  // All destinations are checked before the first rename, so these refusals leave every one
  // untouched.
  for (const auto& [temporary, final_path] : files_) {
    std::error_code error;
    if (fs::is_directory(final_path, error)) return cannot_write(final_path, "it is a folder");
    // Renaming needs write permission on the folder, not on the older file.
    if (::access(folder_of(final_path).c_str(), W_OK) != 0) return cannot_write(final_path, std::strerror(errno));
  }

  // An older file at a destination is kept under a second name (a hard link, so it stays in place
  // until its replacement lands) and put back if a later rename fails.
  std::vector<std::optional<fs::path>> kept(files_.size());
  // Undoes the renames from the failed index back to 0. An older file goes back over its
  // replacement; where there was none, the new output is removed. At the failed index itself
  // nothing new has landed, so without a kept file it is left alone.
  const auto restore = [&](size_t failed) {
    std::error_code ignored;
    for (size_t i = failed + 1; i-- > 0;) {
      const fs::path& final_path = files_[i].second;
      if (kept[i]) {
        fs::rename(*kept[i], final_path, ignored);
        fs::remove(*kept[i], ignored);  // still there when it is the very file at final_path
      } else if (i < failed) {
        fs::remove(final_path, ignored);
      }
    }
  };
  for (size_t i = 0; i < files_.size(); ++i) {
    const auto& [temporary, final_path] = files_[i];
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is missing still counts as an
    // older file.
    if (fs::exists(fs::symlink_status(final_path, error))) {
      const fs::path aside = hidden_beside(final_path, final_path.filename().string(), "old", i);
      fs::create_hard_link(final_path, aside, error);
      if (error) {
        // Some file systems have no hard links. The older file is then moved aside, and its name
        // is vacant until the rename below.
        error.clear();
        fs::rename(final_path, aside, error);
      }
      if (error) {
        restore(i);
        return cannot_write(final_path, "its older file cannot be kept: " + error.message());
      }
      kept[i] = aside;
    }
    // Both names are in one folder, so the rename replaces the destination in a single step.
    fs::rename(temporary, final_path, error);
    if (error) {
      restore(i);
      return cannot_write(final_path, error.message());
    }
  }
  std::error_code ignored;
  for (const auto& aside : kept)
    if (aside) fs::remove(*aside, ignored);
  // Set last: any earlier return leaves it false, and the destructor then removes the remaining
  // temporaries.
  committed_ = true;
  return {};
}

}  // namespace velumbra::render
