/*
 * Turns an XMP packet into a list of owned key and value pairs. The packet must pass two cheap
 * size checks before it may take the process-wide lock, under which the toolkit starts, parses and
 * is released again. The results are then cloned out of Exiv2's container with the lock already
 * free.
 */
#include "lut/container/xmp_parser.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "core/log.h"

namespace velumbra::xmp {

namespace {

// Exiv2 writes to standard error by default, which belongs to the host application.
void log_exiv2_message(int level, const char* message) {
  std::string_view text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  // The %s below needs a terminated string, and the trimmed view still has the line break behind
  // its end.
  const std::string line(text);
  if (level >= Exiv2::LogMsg::error) {
    log::error(true, "Exiv2: %s", line.c_str());
  } else if (level == Exiv2::LogMsg::warn) {
    log::warning(true, "Exiv2: %s", line.c_str());
  } else {
    log::print("Exiv2: %s", line.c_str());
  }
}

std::mutex& parser_mutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

std::unique_ptr<Exiv2::Value> clone(const Exiv2::Value& value) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  // release() passes the bare pointer on, so ownership moves whichever smart pointer type Exiv2
  // returns.
  return std::unique_ptr<Exiv2::Value>(value.clone().release());
#pragma GCC diagnostic pop
}

std::optional<std::vector<Datum>> decode(const std::string& packet) {
  if (packet.size() > kMaxPacketBytes)
    throw std::length_error("the XMP packet has " + std::to_string(packet.size()) + " bytes, more than " +
                            std::to_string(kMaxPacketBytes));
  // For example, <a b="1">x</a> counts 3: two '<' and one '='. An '=' inside text, such as base64
  // padding, counts too.
  const auto markup = std::count_if(packet.begin(), packet.end(), [](char c) { return c == '<' || c == '='; });
  if (size_t(markup) > kMaxPacketMarkup)
    throw std::length_error("the XMP packet has " + std::to_string(markup) + " tags and attributes, more than " +
                            std::to_string(kMaxPacketMarkup));
  Exiv2::XmpData data;
  {
    std::lock_guard lock(parser_mutex());
    static std::once_flag handler_installed;
    std::call_once(handler_installed, [] { Exiv2::LogMsg::setHandler(log_exiv2_message); });
    // Declared after the lock and so destroyed before it: terminate still runs under the mutex,
    // also on rejection or an exception.
    struct Release {
      ~Release() { Exiv2::XmpParser::terminate(); }
    } release;
    if (Exiv2::XmpParser::decode(data, packet) != 0) return std::nullopt;
  }
  std::vector<Datum> result;
  result.reserve(data.count());
  for (const Exiv2::Xmpdatum& datum : data) result.push_back({datum.key(), clone(datum.value())});
  return result;
}

}  // namespace velumbra::xmp
