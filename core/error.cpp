/*
 * Gives numeric codes a shared error category with fallback texts, and formats printf-style
 * messages. An Error holds a condition built here and asks the category for wording only when it
 * carries no text.
 */
#include "core/error.h"

#include <cstdarg>
#include <cstdio>

namespace velumbra {

const char* ErrorCategory::name() const noexcept { return "Velumbra"; }

std::string ErrorCategory::message(int code) const {
  switch (code) {
    case 0: return "OK";
    case 300: return "Not supported format";
    default: return "Unknown error";
  }
}

bool ErrorCategory::equivalent(const std::error_code& code, int condition) const noexcept {
  // Codes of any category compare by value: the libraries' codes are mapped onto ours by number.
  return code.value() == condition;
}

const std::error_category& error_category() {
  // Standard error categories compare by address, so every condition must refer to this one
  // instance.
  static const ErrorCategory category;
  return category;
}

std::error_condition make_error_condition(CommonError code) {
  return {static_cast<int>(code), error_category()};
}

std::string Error::message() const {
  // Without its own text, code 300 reads "Not supported format", while 502 reads "Unknown error".
  return message_.empty() ? condition_.category().message(condition_.value()) : message_;
}

namespace {
std::string format_bounded(const char* format, va_list args) {
  char buffer[1024] = {};
  std::vsnprintf(buffer, sizeof buffer, format, args);
  return buffer;
}
}  // namespace

std::string error_string(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The prefix is added after formatting, so it takes no room from the bounded buffer.
  std::string text = "Velumbra error: " + format_bounded(format, args);
  va_end(args);
  return text;
}

std::string message_string(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_bounded(format, args);
  va_end(args);
  return text;
}

}  // namespace velumbra
