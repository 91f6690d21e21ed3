#include "lut/cube_parser.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.h"
#include "lut/clut.h"

namespace velumbra {
namespace {

// The C locale's space class.
constexpr std::string_view kSpaces = " \t\n\v\f\r";

// Messages of the 504 errors, formatted with the line number.
constexpr const char* kSizeError = "3D lut size is not correct at line: %zu";
constexpr const char* kDomainMinError = "3D lut domain min is not correct at line: %zu";
constexpr const char* kDomainMaxError = "3D lut domain max is not correct at line: %zu";
constexpr const char* kDataError = "3D lut data is not correct at line: %zu";

// Splits `line` at white space into `words` (reused from line to line).
void split(std::string_view line, std::vector<std::string_view>& words) {
  words.clear();
  size_t start = line.find_first_not_of(kSpaces);
  while (start != std::string_view::npos) {
    const size_t end = line.find_first_of(kSpaces, start);
    words.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    start = line.find_first_not_of(kSpaces, end);
  }
}

std::string lower(std::string_view word) {
  std::string text(word);
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The whole word as a value of T; none when it is not one from start to end (or out of T's range).
template <typename T>
std::optional<T> number(std::string_view word) {
  T value{};
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<float> finite(std::string_view word) {
  const auto value = number<float>(word);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

class CubeReader {
 public:
  explicit CubeReader(CubeParser& parser) : parser_(parser) {}

  void read(std::istream& stream) {
    std::string line;
    std::vector<std::string_view> words;
    while (std::getline(stream, line)) {
      split(line, words);
      if (words.empty() || words[0].front() == '#') continue;
      handle(words);
      ++line_;
    }
    if (parser_.lut_size == 0) throw Error(CommonError::parse_error, error_string("3D lut has 0 size..."));
    if (points_ != expected_points()) count_error();
  }

 private:
  void handle(const std::vector<std::string_view>& words) {
    const std::string keyword = lower(words[0]);
    if (keyword == "title") return;
    if (keyword == "lut_1d_size") throw Error(CommonError::not_supported_format, "1D Cube format is not supported");
    if (keyword == "lut_2d_size") throw Error(CommonError::not_supported_format, "2D Cube format is not supported");
    if (keyword == "lut_3d_size") return size(words);
    if (keyword == "domain_min") return domain(words, parser_.domain_min, 0.0f, kDomainMinError);
    if (keyword == "domain_max") return domain(words, parser_.domain_max, 1.0f, kDomainMaxError);
    if (keyword == "lut_3d_input_range") return input_range(words);
    // Video-range LUTs (and every other keyword) fall through to a data line and fail there.
    point(words);
  }

  void size(const std::vector<std::string_view>& words) {
    const auto size = words.size() == 2 ? number<size_t>(words[1]) : std::nullopt;
    if (parser_.lut_size != 0 || !size || !CLut::valid_size(*size))
      fail(kSizeError);
    parser_.lut_size = *size;
    if (points_ > expected_points()) count_error();
    parser_.data.reserve(expected_points() * parser_.channels);
  }

  // Only the unit domain is taken: the grid is applied over [0, 1].
  void domain(const std::vector<std::string_view>& words, math::float3& field, float unit, const char* message) {
    if (words.size() != 4) fail(message);
    for (size_t i = 0; i < 3; ++i) {
      const auto value = finite(words[i + 1]);
      if (!value || *value != unit) fail(message);
      field[i] = *value;
    }
  }

  // LUT_3D_INPUT_RANGE lo hi: a uniform domain, DOMAIN_MIN lo lo lo and DOMAIN_MAX hi hi hi.
  void input_range(const std::vector<std::string_view>& words) {
    if (words.size() != 3) fail(kDomainMinError);
    domain({words[0], words[1], words[1], words[1]}, parser_.domain_min, 0.0f, kDomainMinError);
    domain({words[0], words[2], words[2], words[2]}, parser_.domain_max, 1.0f, kDomainMaxError);
  }

  void point(const std::vector<std::string_view>& words) {
    if (words.size() != 3) fail(kDataError);
    float rgb[3];
    for (size_t i = 0; i < 3; ++i) {
      const auto value = finite(words[i]);
      if (!value) fail(kDataError);
      rgb[i] = *value;
    }
    // A point past the grid fails here, so a huge file fails early. Before a size line the
    // largest grid bounds it.
    if (++points_ > expected_points()) count_error();
    parser_.data.insert(parser_.data.end(), {rgb[0], rgb[1], rgb[2], 1.0f});
  }

  size_t expected_points() const {
    const size_t n = parser_.lut_size != 0 ? parser_.lut_size : CLut::max_size;
    return n * n * n;
  }

  [[noreturn]] void count_error() const {
    if (parser_.lut_size == 0)
      throw Error(CommonError::parse_error,
                  error_string("3D lut data has %zu points before its size, more than the largest size holds (%zu), "
                               "at line: %zu",
                               points_, expected_points(), line_));
    throw Error(CommonError::parse_error,
                error_string("3D lut data has %zu points where its size %zu needs %zu, at line: %zu", points_,
                             parser_.lut_size, expected_points(), line_));
  }

  [[noreturn]] void fail(const char* message) const {
    throw Error(CommonError::parse_error, error_string(message, line_));
  }

  CubeParser& parser_;
  size_t line_ = 0;    // lines handled so far (skipped lines not counted)
  size_t points_ = 0;  // data points read
};

}  // namespace

std::istream& operator>>(std::istream& stream, CubeParser& parser) {
  CubeReader reader(parser);
  try {
    reader.read(stream);
  } catch (const std::exception& e) {
    // Memory for a large grid, or a stream set to throw: reported like every other failure.
    throw Error(CommonError::exception, error_string("3D lut could not be read: %s", e.what()));
  }
  return stream;
}

}  // namespace velumbra
