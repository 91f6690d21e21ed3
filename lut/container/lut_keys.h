#pragma once
// The secrets of the LUT containers: the container key, the cipher's initialisation vector and
// the fallback key that stands in for an empty key in the cache files. They are settings, read at
// start-up, never compiled in and never logged.
//
// Each comes from its environment variable (hex) when that is set, else from the member of the
// same name in `keys.json` in the user storage folder, which must be a regular file private to
// its owner (mode 0600). A value that is nowhere configured stays empty; only the operations that
// need it fail, with a message that says where to set it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/error.h"

namespace velumbra {

struct LutKeys {
  static constexpr size_t kKeySize = 32;
  static constexpr size_t kIvSize = 8;
  static constexpr size_t kFallbackKeySize = 8;

  std::vector<uint8_t> key;           // VELUMBRA_LUT_KEY, "key"
  std::vector<uint8_t> iv;            // VELUMBRA_LUT_IV, "iv"
  std::vector<uint8_t> fallback_key;  // VELUMBRA_LUT_FALLBACK_KEY, "fallback_key"
};

namespace lut_keys {

// The user storage folder, the same as the preference store's (platform::user_storage_dir).
// Error 505 for an application id that is not a plain folder name.
Expected<std::string> storage_dir(const std::string& application_id);

// Reads the three settings. Error 504 for a value that is not hex of the right length (naming
// the variable or member, never the value) or a keys.json that cannot be parsed; Error 505 for a
// keys.json that is not a private regular file of the current user.
Expected<LutKeys> read(const std::string& application_id);

// The process-wide settings the containers use: empty until `install` (start-up, or a test).
void install(LutKeys keys);
LutKeys installed();
// read() then install(); the error of read() leaves the installed settings alone.
Error load(const std::string& application_id);

// The installed values, or an Error 505 that says where to configure the missing one.
Expected<std::vector<uint8_t>> require_key();
Expected<std::vector<uint8_t>> require_iv();
Expected<std::vector<uint8_t>> require_fallback_key();

}  // namespace lut_keys
}  // namespace velumbra
