#include "tools/render/image_header.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <fstream>
#include <optional>
#include <string>

namespace velumbra::render {

namespace {

// Reads fixed-size fields at absolute offsets; any read past the end leaves the reader failed.
class HeaderReader {
 public:
  explicit HeaderReader(const std::filesystem::path& path) : file_(path, std::ios::binary) {}
  bool good() const { return bool(file_); }

  bool read(uint64_t offset, void* out, size_t size) {
    file_.seekg(std::streamoff(offset));
    file_.read(static_cast<char*>(out), std::streamsize(size));
    return bool(file_);
  }
  // An unsigned integer of `size` bytes (1 to 8), big- or little-endian.
  std::optional<uint64_t> number(uint64_t offset, size_t size, bool big_endian) {
    std::array<unsigned char, 8> bytes{};
    if (!read(offset, bytes.data(), size)) return std::nullopt;
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= uint64_t(bytes[big_endian ? size - 1 - i : i]) << (8 * i);
    return value;
  }

 private:
  std::ifstream file_;
};

using Found = std::optional<ImageSize>;

Found png_size(HeaderReader& in) {
  // The IHDR chunk comes first: its width and height follow the signature, length and type.
  char type[4];
  if (!in.read(12, type, 4) || std::string(type, 4) != "IHDR") return std::nullopt;
  auto width = in.number(16, 4, true), height = in.number(20, 4, true);
  if (!width || !height) return std::nullopt;
  return ImageSize{int64_t(*width), int64_t(*height)};
}

Found jpeg_size(HeaderReader& in) {
  // Markers follow one another, each but the stand-alone ones with a 2-byte length, up to the
  // first start-of-frame; scan data (after SOS) never comes before it.
  uint64_t at = 2;
  for (;;) {
    auto prefix = in.number(at, 1, true);
    if (!prefix || *prefix != 0xFF) return std::nullopt;
    auto marker = in.number(at + 1, 1, true);
    if (!marker) return std::nullopt;
    if (*marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (*marker == 0x01 || (*marker >= 0xD0 && *marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (*marker == 0xD9 || *marker == 0xDA) return std::nullopt;
    auto length = in.number(at + 2, 2, true);
    if (!length || *length < 2) return std::nullopt;
    const bool start_of_frame = *marker >= 0xC0 && *marker <= 0xCF && *marker != 0xC4 && *marker != 0xC8 && *marker != 0xCC;
    if (start_of_frame) {
      auto height = in.number(at + 5, 2, true), width = in.number(at + 7, 2, true);
      if (!width || !height) return std::nullopt;
      return ImageSize{int64_t(*width), int64_t(*height)};
    }
    at += 2 + *length;
  }
}

Found tiff_size(HeaderReader& in, bool big_endian, bool big_tiff) {
  // The first image file directory: a count, then entries of tag, type, count and a value field
  // that holds a SHORT, LONG or LONG8 value left-justified.
  const size_t offset_size = big_tiff ? 8 : 4, count_size = big_tiff ? 8 : 2, entry_size = big_tiff ? 20 : 12;
  auto directory = in.number(big_tiff ? 8 : 4, offset_size, big_endian);
  if (!directory) return std::nullopt;
  auto entries = in.number(*directory, count_size, big_endian);
  if (!entries) return std::nullopt;
  std::optional<uint64_t> width, height;
  for (uint64_t i = 0; i < *entries && !(width && height); ++i) {
    const uint64_t entry = *directory + count_size + i * entry_size;
    auto tag = in.number(entry, 2, big_endian), type = in.number(entry + 2, 2, big_endian);
    if (!tag || !type) return std::nullopt;
    if (*tag != 256 && *tag != 257) continue;
    const size_t value_size = *type == 3 ? 2 : *type == 4 ? 4 : *type == 16 ? 8 : 0;
    if (value_size == 0) return std::nullopt;
    auto value = in.number(entry + 4 + offset_size, value_size, big_endian);
    if (!value) return std::nullopt;
    (*tag == 256 ? width : height) = value;
  }
  if (!width || !height) return std::nullopt;
  return ImageSize{int64_t(std::min<uint64_t>(*width, INT64_MAX)), int64_t(std::min<uint64_t>(*height, INT64_MAX))};
}

Found exr_size(HeaderReader& in) {
  // After the magic number and version: attributes of name, type name, 4-byte size and value, up to
  // an empty name. The data window is a box2i of xMin, yMin, xMax, yMax.
  uint64_t at = 8;
  auto text = [&](std::string& out) {
    out.clear();
    for (char c; in.read(at++, &c, 1);) {
      if (c == '\0') return true;
      if (out.size() == 255) return false;
      out += c;
    }
    return false;
  };
  for (std::string name, type;;) {
    if (!text(name) || name.empty() || !text(type)) return std::nullopt;
    auto size = in.number(at, 4, false);
    if (!size) return std::nullopt;
    at += 4;
    if (name == "dataWindow" && type == "box2i" && *size == 16) {
      int32_t box[4];
      for (int i = 0; i < 4; ++i) {
        auto v = in.number(at + 4 * i, 4, false);
        if (!v) return std::nullopt;
        box[i] = int32_t(uint32_t(*v));
      }
      return ImageSize{int64_t(box[2]) - box[0] + 1, int64_t(box[3]) - box[1] + 1};
    }
    at += *size;
  }
}

}  // namespace

Expected<ImageSize> read_image_size(const std::filesystem::path& path) {
  HeaderReader in(path);
  unsigned char magic[8] = {};
  if (!in.good() || !in.read(0, magic, sizeof magic))
    return std::unexpected(Error(CommonError::parse_error, "cannot read " + path.string() + ": not an image file"));
  const auto starts = [&](std::initializer_list<unsigned char> bytes) { return std::equal(bytes.begin(), bytes.end(), magic); };
  Found size;
  if (starts({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) size = png_size(in);
  else if (starts({0xFF, 0xD8, 0xFF})) size = jpeg_size(in);
  else if (starts({'I', 'I', 42, 0})) size = tiff_size(in, false, false);
  else if (starts({'M', 'M', 0, 42})) size = tiff_size(in, true, false);
  else if (starts({'I', 'I', 43, 0})) size = tiff_size(in, false, true);
  else if (starts({'M', 'M', 0, 43})) size = tiff_size(in, true, true);
  else if (starts({0x76, 0x2F, 0x31, 0x01})) size = exr_size(in);
  else
    return std::unexpected(Error(CommonError::not_supported_format,
                                 "cannot read " + path.string() + ": not a PNG, JPEG, TIFF or OpenEXR file"));
  if (!size) return std::unexpected(Error(CommonError::parse_error, "cannot read " + path.string() + ": its header is damaged or cut short"));
  return *size;
}

}  // namespace velumbra::render
