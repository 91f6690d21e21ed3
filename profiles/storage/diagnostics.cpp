/*
 * Formats the failure lines of the profile databases for the error log. The schema line and the
 * text that guarded operations return share one builder, so both end with the catalogue path in
 * parentheses.
 */
#include "profiles/storage/diagnostics.h"

#include "core/log.h"

namespace velumbra::platform::storage {

void log_error(const char* storage, const std::string& text, std::source_location where) {
  log::error(true, " **** %s Error: %s %s:%i", storage, text.c_str(), where.file_name(),
             static_cast<int>(where.line()));
}

void log_unknown(const char* storage) {
  log::error(true, " **** %s Error: %s", storage, "unknown");
}

std::string failure_text(const std::exception& error, const std::string& db_path) {
  return std::string(error.what()) + " (" + db_path + ")";
}

void log_sync_error(const char* storage, const std::exception& error, const std::string& db_path) {
  log::error(true, " **** %s sync schema error: %s", storage, failure_text(error, db_path).c_str());
}

}  // namespace velumbra::platform::storage
