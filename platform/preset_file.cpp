/*
 * Exports the engine state as one preset document in a new private file. The file is created
 * first, then the document is built in memory, written and closed. A failure in any of those later
 * steps deletes the file again, so a returned path names a complete document.
 */
#include "platform/preset_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>
#include <sstream>

#include "core/file.h"
#include "platform/private_file.h"
#include "platform/user.h"
#include "platform/user_preset_resolver.h"

namespace velumbra::platform {

namespace {

// Eight random letters and digits: unguessable, so no one prepares a file at the next name.
std::string unique_part() {
  static constexpr char symbols[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  // Both ends are included and sizeof counts the closing zero byte: 37 - 2 = 35, the index of '9'.
  std::uniform_int_distribution<size_t> pick(0, sizeof(symbols) - 2);
  std::string part(8, ' ');
  for (char& c : part) c = symbols[pick(random)];
  return part;
}

}  // namespace

Expected<std::string> write_preset_file(const User& user, const State& state) {
  const std::string stem = user.get_app_id() + "_" + std::to_string(std::time(nullptr)) + "_";
  auto file = create_private_file(user.get_storage_dir() + "/" + preset_folder_name,
                                  [&](int) { return stem + unique_part() + preset_extension; });
  if (!file) return std::unexpected(file.error());

  // Keeps the condition of the step that failed, so the caller still sees its code under the new
  // message.
  auto failed = [&](const Error& error) {
    file->fd.reset();
    ::unlink(file->path.c_str());
    return std::unexpected(Error(error.condition(), message_string("preset %s could not be written: %s",
                                                                   file->path.c_str(), error.message().c_str())));
  };
  // The document is made whole first: State::store writes nothing when a profile cannot be resolved.
  std::ostringstream document;
  if (Error error = state.store(document, UserPresetResolver(user))) return failed(error);
  const std::string bytes = document.str();
  if (!file::write_all(file->fd.get(), bytes.data(), bytes.size()))
    return failed(Error(CommonError::parse_error, std::strerror(errno)));
  // Closing is checked because some file systems report a failed write only here.
  if (!file->fd.close()) return failed(Error(CommonError::parse_error, std::strerror(errno)));
  return file->path;
}

}  // namespace velumbra::platform
