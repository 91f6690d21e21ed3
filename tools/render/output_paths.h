#pragma once
// Where each rendered frame goes, and how it gets there: every frame is written to a temporary file
// beside its final name, and only when all frames have rendered are they renamed into place.

#include <filesystem>
#include <vector>

#include "core/error.h"

namespace velumbra::render {

// The final path of each frame. One frame: OUTPUT itself (or OUTPUT/<input name> when OUTPUT is an
// existing folder). Several: OUTPUT's run of '#' replaced by the zero-padded frame number, else
// OUTPUT/<input stem>_<frame, 4 digits><input extension>.
Expected<std::vector<std::filesystem::path>> output_paths(const std::filesystem::path& output,
                                                           const std::vector<std::filesystem::path>& inputs,
                                                           int frames);

// Temporary files renamed into place on commit and removed otherwise.
class PendingOutputs {
 public:
  PendingOutputs() = default;
  PendingOutputs(const PendingOutputs&) = delete;
  PendingOutputs& operator=(const PendingOutputs&) = delete;
  ~PendingOutputs();

  // A hidden temporary name in the final file's folder, keeping its extension (the format follows it).
  // Missing folders are created, and removed again when nothing is committed.
  Expected<std::filesystem::path> add(const std::filesystem::path& final_path);
  // Renames every temporary file to its final name.
  Error commit();

 private:
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> files_;  // temporary, final
  std::vector<std::filesystem::path> created_folders_;
  bool committed_ = false;
};

}  // namespace velumbra::render
