/*
 * Converts JSON values to MessagePack and back, reading a blob twice when decoding: first as
 * parser events that only count open containers, then to build the value. The counting handler
 * steers the parser through its return values, so refusing a container ends the first pass before
 * its contents are read. The second pass runs only when the first found no excess depth.
 */
#include "profiles/records/message_pack.h"

#include <stdexcept>
#include <string>

namespace velumbra::network {

namespace {

using nlohmann::json;

class DepthCheck final : public nlohmann::json_sax<json> {
 public:
  explicit DepthCheck(std::size_t limit) : limit_(limit) {}

  bool too_deep() const { return too_deep_; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool key(string_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool enter() {
    // The container being opened counts itself: with a limit of 16 the sixteenth nested one
    // passes, while the seventeenth gives 17 > 16 and returns false. That stops the parser, so no
    // later container can overwrite the flag.
    too_deep_ = ++depth_ > limit_;
    return !too_deep_;
  }
  bool leave() {
    --depth_;
    return true;
  }

  std::size_t limit_;
  std::size_t depth_ = 0;
  bool too_deep_ = false;
};

}  // namespace

bool nests_deeper_than(std::span<const uint8_t> blob, std::size_t limit) {
  DepthCheck check(limit);
  json::sax_parse(blob.begin(), blob.end(), &check, json::input_format_t::msgpack, /*strict=*/true);
  return check.too_deep();
}

std::vector<uint8_t> to_message_pack(const json& value) { return json::to_msgpack(value); }

json from_message_pack(std::span<const uint8_t> blob) {
  if (nests_deeper_than(blob, kMaxBlobDepth)) {
    throw std::runtime_error("MessagePack blob of " + std::to_string(blob.size()) +
                             " bytes nests deeper than " + std::to_string(kMaxBlobDepth) +
                             " levels");
  }
  return json::from_msgpack(blob.begin(), blob.end(), true, true);
}

}  // namespace velumbra::network
