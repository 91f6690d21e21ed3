#pragma once
// The log lines of the profile databases, naming the storage, the failure and where it was caught,
// and the one way their operations turn an escaping exception into an Error.

#include <exception>
#include <source_location>
#include <string>
#include <type_traits>
#include <utility>

#include "core/error.h"

namespace velumbra::platform::storage {

// " **** <storage> Error: <text> <file>:<line>"
void log_error(const char* storage, const std::string& text,
               std::source_location where = std::source_location::current());
// " **** <storage> Error: unknown", for a failure that is not a standard exception.
void log_unknown(const char* storage);
// " **** <storage> sync schema error: <text>": the file could not be brought up to the schema.
void log_sync_error(const char* storage, const std::exception& error, const std::string& db_path);

// A failure's own text followed by the catalogue file it happened in.
std::string failure_text(const std::exception& error, const std::string& db_path);

// Whether a guarded operation logs the standard exceptions it turns into errors; failures that
// are not standard exceptions are always logged, as "unknown".
enum class LogFailures { all, unknown_only };

// Runs one operation on the catalogue at `db_path`. An exception escaping `body` becomes Error
// 400 (the result itself, or the unexpected value of an Expected) carrying failure_text, or
// "unknown" for one that is not a standard exception; the log line names the caller.
template <typename Body>
auto guarded(const char* storage, const std::string& db_path, LogFailures logging, Body&& body,
             std::source_location where = std::source_location::current()) -> decltype(body()) {
  using Result = decltype(body());
  const auto failure = [](Error error) -> Result {
    if constexpr (std::is_same_v<Result, Error>) {
      return error;
    } else {
      return std::unexpected(std::move(error));
    }
  };
  try {
    return body();
  } catch (const std::exception& e) {
    const std::string text = failure_text(e, db_path);
    if (logging == LogFailures::all) log_error(storage, text, where);
    return failure(Error(CommonError::exception, text));
  } catch (...) {
    log_unknown(storage);
    return failure(Error(CommonError::exception, "unknown"));
  }
}

}  // namespace velumbra::platform::storage
