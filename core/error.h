#pragma once
// The result value of every fallible operation that does not throw: a code of the system's own
// error category plus an optional message.

#include <expected>
#include <string>
#include <system_error>

namespace velumbra {

enum class CommonError : int {
  ok = 0,
  not_supported_format = 300,  // a format, pixel format, channel layout or LUT kind not supported
  exception = 400,             // a failure reported by a library or a caught exception
  file_not_found = 502,        // a file that could not be opened or found
  out_of_range = 503,          // an index out of range, or a destination smaller than the data
  parse_error = 504,           // data that could not be parsed or written, or a read-only store
  access_error = 505,          // a file or directory missing, inaccessible or not creatable;
                               // GPU memory the CPU cannot read
};

class ErrorCategory final : public std::error_category {
 public:
  const char* name() const noexcept override;
  std::string message(int code) const override;
  bool equivalent(const std::error_code& code, int condition) const noexcept override;
};

const std::error_category& error_category();
std::error_condition make_error_condition(CommonError code);

class Error {
 public:
  Error() : condition_(0, error_category()) {}
  Error(std::error_condition condition, const std::string& message)
      : condition_(condition), message_(message) {}
  Error(CommonError code, const std::string& message)
      : Error(make_error_condition(code), message) {}

  int value() const { return condition_.value(); }
  const std::error_condition& condition() const { return condition_; }
  // True when the operation failed, so `if (error)` reads "on failure".
  explicit operator bool() const { return condition_.value() != 0; }
  // The producer's text, else the category's text for the code.
  std::string message() const;

 private:
  std::error_condition condition_;
  std::string message_;
};

// The expected-style result of a fallible operation that yields a value.
template <typename T>
using Expected = std::expected<T, Error>;

// printf-style text, formatted into a 1,024-byte buffer (at most 1,023 characters), with
// "Velumbra error: " in front.
std::string error_string(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same without the prefix.
std::string message_string(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace velumbra

template <>
struct std::is_error_condition_enum<velumbra::CommonError> : std::true_type {};
