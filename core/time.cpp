#include "core/time.h"

#include <chrono>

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

}  // namespace velumbra::time
