#include "core/time.h"

#include <chrono>
#include <iomanip>
#include <sstream>

namespace velumbra::time {

namespace {
std::string format_utc(time_t t, const char* format) {
  std::tm broken{};
  if (!gmtime_r(&t, &broken)) return {};
  char text[64] = {};
  std::strftime(text, sizeof text, format, &broken);
  return text;
}
}  // namespace

time_t now_utc() {
  return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

std::string utc_to_time_string(time_t t) { return format_utc(t, "%Y-%m-%d %H:%M:%S %Z"); }

std::string utc_to_date_string(time_t t) { return format_utc(t, "%Y-%m-%d"); }

// The wall-clock fields are read as UTC and the text's own offset is taken off, so the instant
// does not depend on the time zone of the machine that reads it. Text that does not parse gives -1.
time_t get_iso8601_time(const std::string& text) {
  std::tm fields{};
  const char* end = strptime(text.c_str(), "%FT%T%z", &fields);
  if (!end) return static_cast<time_t>(-1);
  const long offset = fields.tm_gmtoff;
  fields.tm_gmtoff = 0;
  fields.tm_isdst = 0;
  const time_t wall = timegm(&fields);
  if (wall == static_cast<time_t>(-1)) return wall;
  return wall - offset;
}

std::tm convert_iso8601(const std::string& text) {
  std::tm local{};
  const time_t instant = get_iso8601_time(text);
  if (instant == static_cast<time_t>(-1)) return local;
  tzset();
  localtime_r(&instant, &local);
  return local;
}

std::tm get_time(const std::string& text, bool flag) {
  std::tm fields{};
  std::istringstream stream(text);
  stream >> std::get_time(&fields, "%Y-%h-%d %H:%M:%S %Z");
  if (flag) fields.tm_year += 1900;
  return fields;
}

time_t get_epoch_time(const std::string& text) {
  std::tm fields = get_time(text, false);
  return timegm(&fields);
}

}  // namespace velumbra::time
