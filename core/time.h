#pragma once
// Conversions between text and seconds since the epoch.

#include <ctime>
#include <string>

namespace velumbra::time {

time_t now_utc();
// "%Y-%m-%d %H:%M:%S %Z" of t broken down in UTC.
std::string utc_to_time_string(time_t t);
// "%Y-%m-%d" of t broken down in UTC.
std::string utc_to_date_string(time_t t);
// "%FT%T%z" text as broken-down local time of the instant it names; all zero when it does not parse.
std::tm convert_iso8601(const std::string& text);
// "%FT%T%z" text as the instant it names, the same on every machine whatever its time zone;
// -1 when the text does not parse.
time_t get_iso8601_time(const std::string& text);
// "%Y-%h-%d %H:%M:%S %Z" text; with `flag` the year field is increased by 1900.
std::tm get_time(const std::string& text, bool flag);
time_t get_epoch_time(const std::string& text);

}  // namespace velumbra::time
