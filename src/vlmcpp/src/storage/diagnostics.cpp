/*
 * Formats database failures as single lines for the error log.
 */
#include "src/vlmcpp/src/storage/diagnostics.h"

#include "core/log.h"

namespace velumbra::platform::storage {

void log_error(const char* storage, const std::string& text, std::source_location where) {
  log::error(true, " **** %s Error: %s %s:%i", storage, text.c_str(), where.file_name(),
             static_cast<int>(where.line()));
}

void log_exception(const char* storage, const std::exception& error, std::source_location where) {
  // Hands the caller's location on explicitly; left out, the default argument would be evaluated
  // here and the log would name this line instead of the place where the exception was caught.
  log_error(storage, error.what(), where);
}

void log_unknown(const char* storage) {
  log::error(true, " **** %s Error: %s", storage, "unknown");
}

void log_sync_error(const char* storage, const std::exception& error) {
  log::error(true, " **** %s sync schema error: %s", storage, error.what());
}

}  // namespace velumbra::platform::storage
