#pragma once
// Numbers read from stored JSON (catalogue blobs, cache meta files) land in fixed-width fields.
// Converting a double that does not fit to an integer, or a finite double beyond a float's range to a
// float, is undefined behaviour, and an integer that does not fit wraps to another value. The files
// are anyone's to edit, so every number is checked before it is converted.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace velumbra::json_number {

// True when `value` converts to T without undefined behaviour: toward zero for an integer type, as a
// C++ conversion truncates; a float type keeps NaN and the infinities and refuses finite values
// beyond its range.
template <typename T>
  requires std::is_arithmetic_v<T>
bool fits(double value) {
  if constexpr (std::floating_point<T>) {
    return !std::isfinite(value) || std::fabs(value) <= double(std::numeric_limits<T>::max());
  } else {
    const double truncated = std::trunc(value);  // NaN stays NaN and fails both comparisons
    // 2^digits is exact as a double, and the lowest value of a signed type is its negative.
    const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
    return truncated >= (std::is_signed_v<T> ? -limit : 0.0) && truncated < limit;
  }
}

// `value` as T. A number T cannot hold raises std::out_of_range naming `what` and the number; any
// other JSON value converts as the library converts it (a boolean to 0 or 1; a string or a
// structure raises the library's type error).
template <typename T, typename Json>
  requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>)
T get(const Json& value, const std::string& what) {
  const auto refuse = [&](const std::string& number) {
    return std::out_of_range(what + " holds " + number + ", outside the range of its field");
  };
  if (value.is_number_float()) {
    const double number = value.template get<double>();
    if (!fits<T>(number)) {
      char text[32];
      std::snprintf(text, sizeof text, "%.17g", number);
      throw refuse(text);
    }
    return static_cast<T>(number);
  }
  if constexpr (std::integral<T>) {
    if (value.is_number_unsigned() && !std::in_range<T>(value.template get<std::uint64_t>()))
      throw refuse(value.dump());
    if (value.is_number_integer() && !value.is_number_unsigned() &&
        !std::in_range<T>(value.template get<std::int64_t>()))
      throw refuse(value.dump());
  }
  return value.template get<T>();
}

}  // namespace velumbra::json_number
