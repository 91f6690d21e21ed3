#pragma once
// The log lines of the profile databases, naming the storage, the failure and where it was caught.

#include <exception>
#include <source_location>
#include <string>

namespace velumbra::platform::storage {

// " **** <storage> Error: <text> <file>:<line>"
void log_error(const char* storage, const std::string& text,
               std::source_location where = std::source_location::current());
void log_exception(const char* storage, const std::exception& error,
                   std::source_location where = std::source_location::current());
// " **** <storage> Error: unknown", for a failure that is not a standard exception.
void log_unknown(const char* storage);
// " **** <storage> sync schema error: <text>": the file could not be brought up to the schema.
void log_sync_error(const char* storage, const std::exception& error);

}  // namespace velumbra::platform::storage
