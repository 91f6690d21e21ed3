#include "lut/container/lut_keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/file.h"
#include "core/unique_fd.h"

namespace velumbra::lut_keys {

namespace {

struct Setting {
  const char* variable;   // environment variable
  const char* member;     // member of keys.json
  size_t size;            // bytes
  std::vector<uint8_t> LutKeys::*field;
};

const Setting kSettings[] = {
    {"VELUMBRA_LUT_KEY", "key", LutKeys::kKeySize, &LutKeys::key},
    {"VELUMBRA_LUT_IV", "iv", LutKeys::kIvSize, &LutKeys::iv},
    {"VELUMBRA_LUT_FALLBACK_KEY", "fallback_key", LutKeys::kFallbackKeySize, &LutKeys::fallback_key},
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The error names the setting and its source, never the text, which may be most of a secret.
Expected<std::vector<uint8_t>> decode_hex(const std::string& text, const Setting& setting,
                                          const std::string& source) {
  auto refuse = [&] {
    return std::unexpected(Error(CommonError::parse_error,
                                 error_string("LUT setting %s must be %zu bytes as %zu hex digits",
                                              source.c_str(), setting.size, 2 * setting.size)));
  };
  if (text.size() != 2 * setting.size) return refuse();
  std::vector<uint8_t> bytes;
  bytes.reserve(setting.size);
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = hex_digit(text[i]), low = hex_digit(text[i + 1]);
    if (high < 0 || low < 0) return refuse();
    bytes.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return bytes;
}

// The members of keys.json, or an empty object when there is no such file.
Expected<nlohmann::json> read_keys_file(const std::string& path) {
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  const int fd = file.get();
  if (!file) {
    if (errno == ENOENT) return nlohmann::json::object();
    return std::unexpected(Error(CommonError::access_error,
                                 error_string("LUT key file %s could not be opened", path.c_str())));
  }
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() ||
      (info.st_mode & 077) != 0) {
    return std::unexpected(Error(
        CommonError::access_error,
        error_string("LUT key file %s must be a regular file of its user with mode 0600", path.c_str())));
  }
  std::string text;
  char chunk[4096];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(Error(CommonError::access_error,
                                   error_string("LUT key file %s could not be read", path.c_str())));
    }
    text.append(chunk, n);
  }
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (!document.is_object()) {
    return std::unexpected(Error(CommonError::parse_error,
                                 error_string("LUT key file %s is not a JSON object", path.c_str())));
  }
  return document;
}

struct Installed {
  std::mutex mutex;
  LutKeys keys;
};

Installed& installed_state() {
  static Installed state;
  return state;
}

Expected<std::vector<uint8_t>> require(std::vector<uint8_t> LutKeys::*field) {
  LutKeys keys = installed();
  if (!(keys.*field).empty()) return std::move(keys.*field);
  for (const Setting& setting : kSettings) {
    if (setting.field != field) continue;
    return std::unexpected(Error(
        CommonError::access_error,
        error_string("LUT setting is not configured: set %s (hex) or \"%s\" in keys.json of the "
                     "user storage folder",
                     setting.variable, setting.member)));
  }
  return std::unexpected(Error(CommonError::access_error, error_string("unknown LUT setting")));
}

}  // namespace

Expected<std::string> storage_dir(const std::string& application_id) {
  return platform::user_storage_dir(application_id);
}

Expected<LutKeys> read(const std::string& application_id) {
  LutKeys keys;
  std::optional<nlohmann::json> file;  // read only when some variable is unset
  for (const Setting& setting : kSettings) {
    if (const char* value = std::getenv(setting.variable)) {
      auto bytes = decode_hex(value, setting, setting.variable);
      if (!bytes) return std::unexpected(bytes.error());
      keys.*setting.field = std::move(*bytes);
      continue;
    }
    if (!file) {
      auto dir = storage_dir(application_id);
      if (!dir) return std::unexpected(dir.error());
      auto document = read_keys_file(*dir + "/keys.json");
      if (!document) return std::unexpected(document.error());
      file = std::move(*document);
    }
    const auto member = file->find(setting.member);
    if (member == file->end()) continue;
    const std::string source = std::string("\"") + setting.member + "\" of keys.json";
    if (!member->is_string()) {
      return std::unexpected(Error(CommonError::parse_error,
                                   error_string("LUT setting %s must be a hex string", source.c_str())));
    }
    auto bytes = decode_hex(member->get<std::string>(), setting, source);
    if (!bytes) return std::unexpected(bytes.error());
    keys.*setting.field = std::move(*bytes);
  }
  return keys;
}

void install(LutKeys keys) {
  Installed& state = installed_state();
  std::lock_guard lock(state.mutex);
  state.keys = std::move(keys);
}

LutKeys installed() {
  Installed& state = installed_state();
  std::lock_guard lock(state.mutex);
  return state.keys;
}

Error load(const std::string& application_id) {
  auto keys = read(application_id);
  if (!keys) return keys.error();
  install(std::move(*keys));
  return {};
}

Expected<std::vector<uint8_t>> require_key() { return require(&LutKeys::key); }
Expected<std::vector<uint8_t>> require_iv() { return require(&LutKeys::iv); }
Expected<std::vector<uint8_t>> require_fallback_key() { return require(&LutKeys::fallback_key); }

}  // namespace velumbra::lut_keys
