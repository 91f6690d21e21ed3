#include "engine/preset_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace velumbra::preset_json {

namespace {

// The tokens, and the strings that stand in for them while the library parses. No preset string
// begins with a NUL character, and a float member holding any other string is refused.
struct Special {
  std::string_view token;
  std::string_view stand_in;
  double value;
};
using namespace std::string_view_literals;
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr Special kSpecials[] = {  // longer tokens first, as they are matched by prefix
    {"-Infinity", "\0-Infinity"sv, -kInfinity}, {"-NaN", "\0NaN"sv, kNaN}, {"-Inf", "\0-Infinity"sv, -kInfinity},
    {"Infinity", "\0Infinity"sv, kInfinity},    {"NaN", "\0NaN"sv, kNaN},   {"Inf", "\0Infinity"sv, kInfinity},
};

// The shortest digits that read back as `value`, laid out as the document has always had them: a
// plain integer with ".0" below 10^21, a plain decimal down to 10^-6, an exponent beyond (1e-7,
// 1.25e21).
void append_number(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
    return;
  }
  if (std::isinf(value)) {
    out += value < 0 ? "-Infinity" : "Infinity";
    return;
  }
  if (std::signbit(value)) out += '-';
  value = std::fabs(value);
  if (value == 0) {
    out += "0.0";
    return;
  }
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const std::string_view text(buffer, size_t(end - buffer));  // d[.ddd]e±x
  const size_t e = text.find('e');
  std::string digits(text.substr(0, e));
  std::erase(digits, '.');
  const int length = int(digits.size());
  const int point = int(std::strtol(buffer + e + 1, nullptr, 10)) + 1;  // digits before the point
  if (length <= point && point <= 21) {
    out += digits;
    out.append(size_t(point - length), '0');
    out += ".0";
  } else if (0 < point && point <= 21) {
    out.append(digits, 0, size_t(point));
    out += '.';
    out.append(digits, size_t(point));
  } else if (-6 < point && point <= 0) {
    out += "0.";
    out.append(size_t(-point), '0');
    out += digits;
  } else {
    out += digits[0];
    if (length > 1) {
      out += '.';
      out.append(digits, 1);
    }
    out += 'e';
    out += std::to_string(point - 1);
  }
}

void append_value(std::string& out, const Json& value, int depth) {
  if (value.is_object()) {
    if (value.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (const auto& [key, member] : value.items()) {
      if (!first) out += ",\n";
      first = false;
      out.append(size_t(4 * (depth + 1)), ' ');
      out += Json(key).dump();
      out += ": ";
      append_value(out, member, depth + 1);
    }
    out += '\n';
    out.append(size_t(4 * depth), ' ');
    out += '}';
  } else if (value.is_number_float()) {
    append_number(out, value.get<double>());
  } else {
    out += value.dump();  // booleans, integers and strings as the library writes them
  }
}

Error limit_error(const std::string& text) { return Error(CommonError::exception, text); }

}  // namespace

std::string write(const Json& document) {
  std::string out;
  append_value(out, document, 0);
  return out;
}

Expected<Json> parse(std::string_view text) {
  // One pass outside strings: the limits, and the tokens replaced by their stand-ins.
  std::string prepared;
  prepared.reserve(text.size());
  int depth = 0;
  size_t members = 0;
  bool in_string = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxNesting)
        return std::unexpected(limit_error(message_string("The preset document nests deeper than %d levels", kMaxNesting)));
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == ':') {
      if (++members > kMaxMembers)
        return std::unexpected(limit_error(message_string("The preset document has more than %zu members", kMaxMembers)));
    } else if (c == '-' || c == 'I' || c == 'N') {
      const auto special = std::find_if(std::begin(kSpecials), std::end(kSpecials),
                                        [&](const Special& s) { return text.substr(i).starts_with(s.token); });
      if (special != std::end(kSpecials)) {
        prepared += Json(std::string(special->stand_in)).dump();
        i += special->token.size() - 1;
        continue;
      }
    }
    prepared += c;
  }
  try {
    return Json::parse(prepared);
  } catch (const std::exception& e) {
    return std::unexpected(Error(CommonError::exception, e.what()));
  }
}

double read_float(const Json& value, const std::string& key) {
  if (value.is_number_float()) {
    const double number = value.get<double>();
    // The parser reads a literal beyond the double range as an infinity; the tokens never get here.
    if (!std::isfinite(number)) throw std::runtime_error("JSON Parsing failed - " + key + " is out of range");
    return number;
  }
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    for (const Special& special : kSpecials)
      if (text == special.stand_in) return special.value;
  }
  throw std::runtime_error("JSON Parsing failed - " + key + " is not a number");
}

}  // namespace velumbra::preset_json
