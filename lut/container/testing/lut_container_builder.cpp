#include "lut/container/testing/lut_container_builder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <optional>
#include <stdexcept>

#include "core/base64.h"
#include "lut/container/blowfish.h"

namespace velumbra::testing {

namespace {

std::string xml_escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

const LutKeys& test_keys() {
  static const LutKeys keys = [] {
    LutKeys k;
    for (uint8_t i = 0; i < LutKeys::kKeySize; ++i) k.key.push_back(static_cast<uint8_t>(0x31 + 7 * i));
    k.iv = {0x5a, 0x17, 0xc3, 0x08, 0x9e, 0x44, 0xb1, 0x62};
    k.fallback_key = {0xf0, 0x0d, 0xba, 0x11, 0x7e, 0x57, 0x0f, 0xa1};
    return k;
  }();
  return keys;
}

void install_test_keys() { lut_keys::install(test_keys()); }

void write_test_keys_file(const std::string& path) {
  const auto hex = [](const std::vector<uint8_t>& bytes) {
    std::string text;
    for (uint8_t byte : bytes) {
      char digits[3];
      std::snprintf(digits, sizeof digits, "%02x", byte);
      text += digits;
    }
    return text;
  };
  const LutKeys& keys = test_keys();
  std::ofstream out(path);
  out << R"({"key": ")" << hex(keys.key) << R"(", "iv": ")" << hex(keys.iv) << R"(", "fallback_key": ")"
      << hex(keys.fallback_key) << R"("})";
  out.close();
  if (!out || ::chmod(path.c_str(), 0600) != 0) throw std::runtime_error("cannot write the LUT key file " + path);
}

std::vector<uint8_t> square_lut_png(int level, int red_offset) {
  if (level < 2 || level > 16) throw std::invalid_argument("square LUT level must be 2 to 16");
  const int size = level * level;  // grid points per axis
  const int side = size * level;   // pixels per image side
  cv::Mat image(side, side, CV_8UC3);
  auto scaled = [size](int index) { return static_cast<int>(index * 255.0 / (size - 1) + 0.5); };
  for (int b = 0; b < size; ++b) {
    const int tile_x = (b % level) * size, tile_y = (b / level) * size;
    for (int g = 0; g < size; ++g) {
      for (int r = 0; r < size; ++r) {
        const int red = std::clamp(scaled(r) + red_offset, 0, 255);
        image.at<cv::Vec3b>(tile_y + g, tile_x + r) =
            cv::Vec3b(static_cast<uint8_t>(scaled(b)), static_cast<uint8_t>(scaled(g)), static_cast<uint8_t>(red));
      }
    }
  }
  std::vector<uint8_t> png;
  if (!cv::imencode(".png", image, png)) throw std::runtime_error("PNG encoding failed");
  return png;
}

LutContainerBuilder& LutContainerBuilder::attribute(std::string short_name, std::string value) {
  attributes_.emplace_back(std::move(short_name), std::move(value));
  return *this;
}

LutContainerBuilder& LutContainerBuilder::payload(std::vector<uint8_t> plain) {
  payloads_.push_back({std::move(plain), {}, true});
  return *this;
}

LutContainerBuilder& LutContainerBuilder::payload_text(std::string text) {
  payloads_.push_back({{}, std::move(text), false});
  return *this;
}

std::string LutContainerBuilder::packet(const std::vector<uint8_t>& key) const {
  return packet(key, lut_keys::installed().iv);
}

std::string LutContainerBuilder::packet(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv) const {
  const char* attribute_list = kind_ == LutContainerKind::camera ? "clutAttributes.undo" : "mlutAttributes.undo";
  std::string xmp =
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\" xmlns:Velumbra=\"http://ns.velumbra.example/lut/1.0/\">\n";
  // Attributes: fields of the first item of a list; they come out as "<list>[1]/rdf:<name>".
  xmp += std::string("   <Velumbra:") + attribute_list + "><rdf:Seq><rdf:li rdf:parseType=\"Resource\">\n";
  for (const auto& [name, value] : attributes_) {
    xmp += "    <rdf:" + name + ">" + xml_escaped(value) + "</rdf:" + name + ">\n";
  }
  xmp += std::string("   </rdf:li></rdf:Seq></Velumbra:") + attribute_list + ">\n";

  if (!payloads_.empty()) {
    // Exiv2 folds a list of plain texts into one datum; a qualifier on the items keeps them
    // apart as "clutList[1]", "clutList[2]", ...
    xmp += "   <Velumbra:mlutClutList.undo><rdf:Seq><rdf:li rdf:parseType=\"Resource\">\n"
           "    <rdf:clutList><rdf:Seq>\n";
    std::optional<Blowfish> cipher;  // one chain over all payloads
    for (const Payload& payload : payloads_) {
      std::string text = payload.text;
      if (payload.enciphered) {
        if (!cipher) cipher.emplace(key, iv);
        std::vector<uint8_t> cipher_text, encoded;
        cipher->encrypt(payload.plain, cipher_text);
        base64::encode(cipher_text, encoded, 76);
        text.assign(encoded.begin(), encoded.end());
      }
      xmp += "     <rdf:li xml:lang=\"x-default\">" + xml_escaped(text) + "</rdf:li>\n";
    }
    xmp += "    </rdf:Seq></rdf:clutList>\n"
           "   </rdf:li></rdf:Seq></Velumbra:mlutClutList.undo>\n";
  }
  xmp += "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
  return xmp;
}

void LutContainerBuilder::write(const std::string& path, const std::vector<uint8_t>& key) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << packet(key);
  if (!out.flush()) throw std::runtime_error("could not write " + path);
}

}  // namespace velumbra::testing
