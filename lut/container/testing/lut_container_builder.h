#pragma once
// Builds LUT containers for tests: an XMP packet with the container's attribute and payload keys,
// payloads that are tiny square-LUT PNG images enciphered in turn by one cipher (so they form one
// chain, as real containers do) and written as base64. Tests make their own secrets.
//
//   velumbra::testing::install_test_keys();
//   auto xmp = LutContainerBuilder(LutContainerKind::camera)
//                  .attribute("nsid", "cam-1")
//                  .payload(square_lut_png(2))
//                  .packet(test_keys().key);
//   auto lut = velumbra::CameraLutXmp::Create(xmp, test_keys().key);

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lut/container/lut_keys.h"

namespace velumbra::testing {

// Fixed made-up secrets of the right sizes.
const LutKeys& test_keys();
// Makes test_keys() the process-wide settings of the containers.
void install_test_keys();
// Writes test_keys() as the keys.json of a user storage folder (hex members, mode 0600), for a
// plug-in under test that reads its LUT settings at load.
void write_test_keys_file(const std::string& path);

// An encoded PNG (8-bit RGB) of an identity square LUT with `level`² grid points a side, so the
// image is level³ pixels square (2 gives 8 × 8, 8 gives 512 × 512). The blue coordinate picks
// the tile (level × level tiles, row by row), red runs across a tile and green down it.
// `red_offset` is added to every red value (saturating) to tell payloads apart.
std::vector<uint8_t> square_lut_png(int level, int red_offset = 0);

enum class LutContainerKind { camera, film };

class LutContainerBuilder {
 public:
  explicit LutContainerBuilder(LutContainerKind kind) : kind_(kind) {}

  // An attribute under the kind's attribute prefix ("nsid", "nsISOIndex", ...).
  LutContainerBuilder& attribute(std::string short_name, std::string value);
  // The next item of the payload list (clutList[1], [2], ...), plain bytes to encipher.
  LutContainerBuilder& payload(std::vector<uint8_t> plain);
  // The next item of the payload list as given text, not enciphered (damaged payloads).
  LutContainerBuilder& payload_text(std::string text);

  // The packet; the payloads are enciphered with `key` and `iv` (the installed IV by default).
  std::string packet(const std::vector<uint8_t>& key) const;
  std::string packet(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv) const;
  // Writes packet(key) to `path`.
  void write(const std::string& path, const std::vector<uint8_t>& key) const;

 private:
  struct Payload {
    std::vector<uint8_t> plain;
    std::string text;  // used as is when `enciphered` is false
    bool enciphered;
  };

  LutContainerKind kind_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::vector<Payload> payloads_;
};

}  // namespace velumbra::testing
