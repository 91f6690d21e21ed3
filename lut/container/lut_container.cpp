#include "lut/container/lut_container.h"

#include <unistd.h>

#include <exception>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/base64.h"
#include "core/file.h"
#include "core/json_number.h"
#include "core/log.h"
#include "core/string_hash.h"
#include "lut/container/blowfish.h"
#include "lut/container/lut_keys.h"
#include "lut/container/xmp_parser.h"

namespace velumbra::lut_container {

const std::string kPayloadPrefix = "Xmp.Velumbra.mlutClutList.undo[1]/rdf:";

namespace {

constexpr std::string_view kErrorPrefix = "Velumbra error: ";

// The reason inside a longer message, which carries the prefix once.
std::string reason_of(const Error& error) {
  std::string text = error.message();
  if (text.starts_with(kErrorPrefix)) text.erase(0, kErrorPrefix.size());
  return text;
}

std::vector<uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// The cipher of the container's payloads: the container key with the configured IV.
Expected<Blowfish> payload_cipher(const std::vector<uint8_t>& key) {
  auto iv = lut_keys::require_iv();
  if (!iv) return std::unexpected(iv.error());
  return Blowfish(key, *iv);
}

// The cipher of one cache payload file: a fresh chain, the fallback key in place of an empty key.
Expected<Blowfish> cache_cipher(const std::vector<uint8_t>& key) {
  if (!key.empty()) return payload_cipher(key);
  auto fallback = lut_keys::require_fallback_key();
  if (!fallback) return std::unexpected(fallback.error());
  return payload_cipher(*fallback);
}

std::string payload_key(size_t index) {
  return kPayloadPrefix + "clutList[" + std::to_string(index) + "]";
}

// The position of the payload `key` names, counting from 1, or 0 for an ordinary attribute.
size_t payload_index(const Format& format, const std::string& key) {
  if (!key.starts_with(kPayloadPrefix)) return 0;
  for (size_t index = 1; index <= format.payload_count; ++index) {
    if (key == payload_key(index)) return index;
  }
  return 0;
}

constexpr const char* kStampSize = "container_size";
constexpr const char* kStampTime = "container_mtime_ns";

// Throws on failure; the caller logs and carries on without a cache.
void write_cache(const Format& format, const Content& content, const std::vector<uint8_t>& key,
                 const lut_files::Stamp& stamp) {
  const std::string base = cache_base(format, content.cache_dir, content.path);
  nlohmann::json meta = {{"meta", content.attributes.to_json()},
                         {kStampSize, stamp.size},
                         {kStampTime, stamp.mtime_ns}};
  if (format.counted) meta["lut_count"] = content.payloads.size();
  const std::string meta_text = meta.dump();  // throws for text that is not UTF-8

  std::vector<std::vector<uint8_t>> files = content.payloads;
  if (!format.counted) files.resize(1);  // the camera cache always has its one payload file
  for (size_t position = 0; position < files.size(); ++position) {
    auto cipher = cache_cipher(key);
    if (!cipher) throw std::runtime_error(reason_of(cipher.error()));
    std::vector<uint8_t> cipher_text;
    cipher->encrypt(files[position], cipher_text);
    if (Error error = file::write_atomically(payload_path(format, base, position), cipher_text)) {
      throw std::runtime_error(reason_of(error));
    }
  }
  // The meta file goes last: until it is replaced, its old stamp keeps the new payload files of a
  // changed container from being served.
  if (Error error = file::write_atomically(meta_path(base), meta_text)) {
    throw std::runtime_error(reason_of(error));
  }
}

Expected<Content> parse_with_stamp(const Format& format, const std::string& xmp,
                                   const std::vector<uint8_t>& key, const std::string& path,
                                   const std::string& cache_dir, std::optional<lut_files::Stamp> stamp) {
  Content content{path, cache_dir, {}, {}};
  try {
    auto data = xmp::decode(xmp);
    if (!data) {
      return std::unexpected(Error(CommonError::parse_error,
                                   error_string("%s xmp file %s could not be parsed", format.noun, path.c_str())));
    }
    std::optional<Blowfish> cipher;  // one chain for all payloads of the container
    for (xmp::Datum& datum : *data) {
      if (key.empty() || payload_index(format, datum.key) == 0) {
        content.attributes.set(datum.key, std::move(datum.value));
        continue;
      }
      if (!cipher) {
        auto made = payload_cipher(key);
        if (!made) {
          return std::unexpected(Error(CommonError::parse_error,
                                       error_string("%s xmp file %s could not be deciphered: %s", format.noun,
                                                    path.c_str(), reason_of(made.error()).c_str())));
        }
        cipher.emplace(std::move(*made));
      }
      std::vector<uint8_t> cipher_text, plain_text;
      base64::decode(bytes_of(datum.value->toString()), cipher_text);
      cipher->decrypt(cipher_text, plain_text);
      content.payloads.push_back(std::move(plain_text));
    }
  } catch (const std::exception& e) {
    return std::unexpected(Error(CommonError::parse_error, error_string("%s xmp file %s could not be parsed: %s",
                                                                        format.noun, path.c_str(), e.what())));
  }

  if (!cache_dir.empty()) {
    try {
      if (!stamp) stamp = lut_files::stamp(path);
      if (!stamp) throw std::runtime_error("the container file cannot be examined");
      write_cache(format, content, key, *stamp);
    } catch (const std::exception& e) {
      log::error(true, "%s xmp file %s could not be writen to cache: %s", format.noun, path.c_str(), e.what());
    }
  }
  return content;
}

// The cached content, or nullopt when the cache is missing, stale or damaged.
std::optional<Content> read_cache(const Format& format, const std::string& path, const std::vector<uint8_t>& key,
                                  const std::string& cache_dir) {
  const std::string base = cache_base(format, cache_dir, path);
  try {
    const auto meta_file = lut_files::read(meta_path(base));
    if (!meta_file) return std::nullopt;
    const nlohmann::json meta = nlohmann::json::parse(meta_file->bytes, nullptr, false);
    if (meta.is_discarded()) throw std::runtime_error("the meta file is not JSON");

    const auto stamp = lut_files::stamp(path);
    if (!stamp || json_number::get<uint64_t>(meta.at(kStampSize), kStampSize) != stamp->size ||
        json_number::get<int64_t>(meta.at(kStampTime), kStampTime) != stamp->mtime_ns) {
      return std::nullopt;  // the container changed (or is gone) since the cache was written
    }

    const size_t count = format.counted ? json_number::get<size_t>(meta.at("lut_count"), "lut_count") : 1;
    if (count == 0 || count > kMaxPayloads) return std::nullopt;
    Content content{path, cache_dir, {}, {}};
    for (size_t position = 0; position < count; ++position) {
      const auto file = lut_files::read(payload_path(format, base, position));
      if (!file || file->bytes.empty()) return std::nullopt;
      auto cipher = cache_cipher(key);
      if (!cipher) throw std::runtime_error(reason_of(cipher.error()));
      std::vector<uint8_t> plain_text;
      cipher->decrypt(bytes_of(file->bytes), plain_text);
      if (plain_text.empty()) return std::nullopt;  // no payload is cached: ask the container
      content.payloads.push_back(std::move(plain_text));
    }
    content.attributes = xmp::Attributes::from_json(meta.at("meta"));
    return content;
  } catch (const std::exception& e) {
    log::warning(true, "%s xmp cache %s is not usable, reading the container: %s", format.noun, base.c_str(),
                 e.what());
    return std::nullopt;
  }
}

}  // namespace

std::string cache_base(const Format& format, const std::string& cache_dir, const std::string& path) {
  if (cache_dir.empty()) return "";
  std::string base = cache_dir;
  if (base.back() != '/') base += '/';
  return base + format.cache_name_prefix + std::to_string(string_hash(path));
}

std::string meta_path(const std::string& base) { return base.empty() ? "" : base + ".meta"; }

std::string payload_path(const Format& format, const std::string& base, size_t position) {
  if (base.empty()) return "";
  return format.counted ? base + ".clut" + std::to_string(position) : base + ".clut";
}

Expected<Content> parse(const Format& format, const std::string& xmp, const std::vector<uint8_t>& key,
                        const std::string& path, const std::string& cache_dir) {
  return parse_with_stamp(format, xmp, key, path, cache_dir, std::nullopt);
}

Expected<Content> open(const Format& format, const std::string& path, const std::vector<uint8_t>& key,
                       const std::string& cache_dir, bool no_cache) {
  try {
    const std::string base = cache_base(format, cache_dir, path);
    if (!no_cache && !cache_dir.empty() && !platform::access(cache_dir, W_OK) &&
        !platform::access(meta_path(base), R_OK)) {
      if (auto cached = read_cache(format, path, key, cache_dir)) return std::move(*cached);
    }
    auto file = lut_files::read(path);
    if (!file) {
      return std::unexpected(Error(CommonError::file_not_found,
                                   error_string("%s xmp file %s could not be opened or found", format.noun,
                                                path.c_str())));
    }
    return parse_with_stamp(format, file->bytes, key, path, cache_dir, file->stamp);
  } catch (const std::exception& e) {
    return std::unexpected(Error(CommonError::file_not_found, e.what()));
  }
}

}  // namespace velumbra::lut_container
