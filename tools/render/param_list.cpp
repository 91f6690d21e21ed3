/*
 * Prints an effect's parameters as a text table, one row each under a heading. Defaults and ranges
 * are read from the descriptor's OpenFX properties and turned into text according to the
 * parameter's type, so no instance of the effect is needed.
 */
#include "tools/render/param_list.h"

#include <cfloat>
#include <climits>
#include <cstdio>
#include <string>

namespace velumbra::render {

namespace {

using host::Param;
using host::ValueKind;

// Values at or beyond the int limits print as infinite, for reals too, so 3e9 reads "inf". Others
// keep six significant digits: 0.1234567 becomes 0.123457.
std::string number(double value) {
  if (value >= DBL_MAX || value >= double(INT_MAX)) return "inf";
  if (value <= -DBL_MAX || value <= double(INT_MIN)) return "-inf";
  char text[64];
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

std::string joined(const std::vector<double>& values) {
  std::string text;
  for (double v : values) text += (text.empty() ? "" : ",") + number(v);
  return text;
}

// Reals and integers sit in properties of different types, so the kind picks the getter. An int
// fits a double exactly, which lets one formatter serve both.
std::vector<double> numbers(const host::PropertySet& p, const char* name, ValueKind kind) {
  if (kind == ValueKind::real) return p.get_doubles(name);
  std::vector<double> out;
  for (int v : p.get_ints(name)) out.push_back(v);
  return out;
}

// Booleans and choices are tested before the numeric case, which would otherwise print them as
// bare numbers.
std::string default_text(const Param& param) {
  const auto& p = param.props();
  const ValueKind kind = param.info().kind;
  if (kind == ValueKind::none) return "";
  if (kind == ValueKind::text) return "\"" + p.get_string(kOfxParamPropDefault) + "\"";
  if (param.type() == kOfxParamTypeBoolean) return p.get_int(kOfxParamPropDefault) ? "true" : "false";
  if (param.type() == kOfxParamTypeChoice) {
    const int index = p.get_int(kOfxParamPropDefault);
    auto options = p.get_strings(kOfxParamPropChoiceOption);
    // Default 1 of the options Low and High prints "1 (High)"; an index outside the list prints
    // alone.
    return std::to_string(index) + (index >= 0 && index < int(options.size()) ? " (" + options[index] + ")" : "");
  }
  return joined(numbers(p, kOfxParamPropDefault, kind));
}

std::string range_text(const Param& param) {
  const auto& p = param.props();
  if (param.type() == kOfxParamTypeChoice) {
    std::string text;
    for (const auto& option : p.get_strings(kOfxParamPropChoiceOption)) text += (text.empty() ? "" : " | ") + option;
    return text;
  }
  if (param.type() == kOfxParamTypeStrChoice) {
    auto options = p.get_strings(kOfxParamPropChoiceOption);
    auto enums = p.get_strings(kOfxParamPropChoiceEnum);
    std::string text;
    // The enum strings lead, and an option label is added only where it differs, as in "a
    // (First)". The bounds test allows for fewer labels than enums.
    for (size_t i = 0; i < enums.size(); ++i)
      text += (text.empty() ? "" : " | ") + enums[i] + (i < options.size() && options[i] != enums[i] ? " (" + options[i] + ")" : "");
    return text;
  }
  if (!p.has(kOfxParamPropMin)) return "";
  const ValueKind kind = param.info().kind;
  // A 2D parameter running from 0 to 1 prints "[0,0 .. 1,1]".
  return "[" + joined(numbers(p, kOfxParamPropMin, kind)) + " .. " + joined(numbers(p, kOfxParamPropMax, kind)) + "]";
}

}  // namespace

void print_parameters(std::ostream& out, const host::Effect& descriptor) {
  // The widths are minimums, so a longer text pushes the later columns right instead of being cut.
  const char* const format = "%-24s %-12s %-16s %-30s %s";
  char line[1024];
  std::snprintf(line, sizeof(line), format, "name", "type", "default", "range / options", "label");
  out << line << "\n";
  const std::string prefix = "OfxParamType";
  for (const auto& param : descriptor.params().params()) {
    // "OfxParamTypeDouble" shows as "Double"; a type without the prefix is shown whole.
    const std::string type = param->type().substr(param->type().starts_with(prefix) ? prefix.size() : 0);
    std::string label = param->props().get_string(kOfxPropLabel);
    if (param->props().get_int(kOfxParamPropSecret)) label += " (hidden)";
    std::snprintf(line, sizeof(line), format, param->name().c_str(), type.c_str(), default_text(*param).c_str(),
                  range_text(*param).c_str(), label.c_str());
    out << line << "\n";
  }
}

}  // namespace velumbra::render
