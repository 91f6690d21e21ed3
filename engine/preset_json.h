#pragma once
// The text form of the preset document. The external LUT generator reads it as the document has
// always been written: pretty-printed with 4 spaces a level, floats in their shortest round-trip
// form with ".0" on integral values, and the tokens NaN, Infinity and -Infinity for the values
// strict JSON has no number for. nlohmann_json holds the document; this file reads and writes those
// tokens, which the library neither writes nor parses.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/error.h"

namespace velumbra::preset_json {

// Members in document order.
using Json = nlohmann::ordered_json;

// A preset nests six levels and holds about 260 members. The parser descends recursively and an
// ordered object finds each new key among those before it, so deeper or larger texts are refused
// before parsing.
constexpr int kMaxNesting = 64;
constexpr size_t kMaxMembers = 4096;

// The document's text: objects, booleans, integers, strings and floats in the form above.
std::string write(const Json& document);

// The parsed text. The tokens come back as stand-in strings, which read_float turns back into
// their numbers. Errors: the limits above (code 400 with their message),
// or the parser's message (code 400).
Expected<Json> parse(std::string_view text);

// A float member's value: a number (an integer converts), or one of the tokens. A literal beyond
// the double range, or a string, raises std::runtime_error naming `key`.
double read_float(const Json& value, const std::string& key);

}  // namespace velumbra::preset_json
