#pragma once
// Where each rendered frame goes, and how it gets there: every frame is written to a temporary file
// beside its final name, and only when all frames have rendered are they renamed into place.

#include <filesystem>
#include <functional>
#include <vector>

#include "core/error.h"

namespace velumbra::render {

// The final path of each frame. One frame: OUTPUT itself (or OUTPUT/<input name> when OUTPUT is an
// existing folder). Several: OUTPUT's run of '#' replaced by the zero-padded frame number, else
// OUTPUT/<input stem>_<frame, 4 digits><input extension>.
Expected<std::vector<std::filesystem::path>> output_paths(const std::filesystem::path& output,
                                                           const std::vector<std::filesystem::path>& inputs,
                                                           int frames);

// Temporary files renamed into place on commit and removed otherwise. Every instance alive is
// known process-wide, so that a signal ending the process can discard them (discard_all).
class PendingOutputs {
 public:
  PendingOutputs();
  PendingOutputs(const PendingOutputs&) = delete;
  PendingOutputs& operator=(const PendingOutputs&) = delete;
  ~PendingOutputs();

  // A hidden temporary name in the final file's folder, keeping its extension (the format follows it).
  // Missing folders are created, and removed again when nothing is committed.
  Expected<std::filesystem::path> add(const std::filesystem::path& final_path);
  // add, then `writer` fills the temporary, with discard_all waiting until the file is written: a
  // signal never lands between the file's creation and its removal.
  Error write(const std::filesystem::path& final_path,
              const std::function<Error(const std::filesystem::path&)>& writer);
  // Renames every temporary file to its final name, after checking that no destination is a folder
  // or in a folder this process cannot write. Older files at the destinations are put back when a
  // rename fails, so the destinations hold either all new outputs or what they held before; errors
  // name the final file.
  Error commit();

  // Removes the temporary files and created folders of every instance alive (after a write or a
  // commit in progress ends), for a process about to end on a signal. No output can be added after it.
  static void discard_all();

 private:
  Expected<std::filesystem::path> add_locked(const std::filesystem::path& final_path);
  void discard_locked();

  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> files_;  // temporary, final
  std::vector<std::filesystem::path> created_folders_;
  bool committed_ = false;
};

}  // namespace velumbra::render
