// The process-wide string tables behind State::CLutFile. Every State copy holds only hashes, so
// the tables are shared by all copies on all render threads; entries are only ever added.

#include <map>
#include <mutex>
#include <new>
#include <shared_mutex>

#include "core/string_hash.h"
#include "engine/state.h"

namespace velumbra {
namespace {

using Table = std::map<uint64_t, std::string>;

struct StringTables {
  std::shared_mutex mutex;
  Table ids;
  Table paths;
  Table cache_dirs;
};

StringTables& tables() {
  static StringTables instance;
  return instance;
}

// Hashes outside the lock; the lock covers only the map operation.
uint64_t intern(Table StringTables::*table, const std::string& text) {
  const uint64_t hash = string_hash(text);
  StringTables& t = tables();
  std::unique_lock lock(t.mutex);
  (t.*table)[hash] = text;
  return hash;
}

// Lookups never add entries, so readers share the lock.
std::string look_up(Table StringTables::*table, uint64_t hash) {
  StringTables& t = tables();
  std::shared_lock lock(t.mutex);
  const Table& map = t.*table;
  const auto entry = map.find(hash);
  if (entry == map.end()) return {};
  try {
    return entry->second;
  } catch (const std::bad_alloc&) {
    // A getter runs on the render road, where an empty path just means "no profile".
    return {};
  }
}

}  // namespace

void State::CLutFile::set_profile_strings(const std::string& id, const std::string& local_path) {
  id_hash = intern(&StringTables::ids, id);
  path_hash = intern(&StringTables::paths, local_path);
}

void State::CLutFile::set_id(const std::string& id) { id_hash = intern(&StringTables::ids, id); }

void State::CLutFile::set_cache_dir(const std::string& dir) {
  cache_dir_hash = intern(&StringTables::cache_dirs, dir);
}

std::string State::CLutFile::get_id() const { return look_up(&StringTables::ids, id_hash); }

std::string State::CLutFile::get_path() const { return look_up(&StringTables::paths, path_hash); }

std::string State::CLutFile::get_cache_dir() const {
  return look_up(&StringTables::cache_dirs, cache_dir_hash);
}

}  // namespace velumbra
