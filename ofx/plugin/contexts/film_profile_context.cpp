#include "ofx/plugin/contexts/film_profile_context.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/string_hash.h"
#include "engine/defaults.h"
#include "platform/user.h"
#include "profiles/film/profile_storage.h"

namespace velumbra::ofx {

namespace {

using table::field;

// The catalogue's rows carry a version; this context reads every one.
constexpr int any_version = -1;

constexpr const char* profile_hint = "Choose Film Profile";
constexpr const char* update_entry = "Update Profiles";
constexpr const char* update_hint = "Check updates to download profiles";

constexpr std::array groups{
    table::ParamGroup{"profilesGroup", {"Film"}, "Velumbra Film Profiles"},
};

// The id and stamp are kept for other applications; nothing here reads them, and they change no
// frame.
constexpr table::Flags kept_flags = table::secret | table::no_render;
using F = State::FilmProfile;
constexpr std::array params{
    table::Param{.name = "instanceId",
                 .labels = {"ID"},
                 .field = table::Kept<int32_t>{},
                 .flags = kept_flags,
                 .range = table::Range{INT_MIN, INT_MAX}},
    table::Param{.name = "updatedAt",
                 .labels = {"Updated At"},
                 .field = table::Kept<double>{},
                 .increment = 1,
                 .flags = kept_flags,
                 .range = table::Range{0, DBL_MAX}},
    table::Param{.name = "profileList",
                 .labels = {"Profile"},
                 .hint = profile_hint,
                 .field = table::Listed{},
                 .flags = table::not_animated},
    // Shown only while the catalogue is empty (update_profile_selector).
    table::Param{.name = "filmDownloadButton",
                 .labels = {"Download Profiles"},
                 .field = table::Button{},
                 .flags = table::secret},
    // Which profile the list chose, kept with the project (see kept_hash).
    table::Param{.name = "profileHash",
                 .labels = {"Current Film Hash"},
                 .field = table::Kept<int32_t>{},
                 .flags = table::secret | table::not_animated,
                 .range = table::Range{INT_MIN, INT_MAX}},
    table::Param{.name = "indexISO",
                 .labels = {"Push/Pull (Ev)"},
                 .hint = "Apply Film Pull/Push Correction",
                 .field = field<&State::film, &F::iso_index>,
                 .increment = 0.01,
                 .range = table::Range{-2, 2}},
    table::Param{.name = "profileEnabled",
                 .labels = {"Enable"},
                 .field = field<&State::film, &F::enabled>,
                 .flags = table::not_animated,
                 .on_by = plugin::group::film_profile},
};

// The low 32 bits of a profile id's 64-bit hash, as the host's integer keeps them.
int32_t kept_hash(const std::string& id) { return static_cast<int32_t>(static_cast<uint32_t>(string_hash(id))); }

// The place of the first id that `matches`, if any.
template <typename Matches>
std::optional<int> position(const std::vector<std::string>& ids, Matches matches) {
  const auto found = std::find_if(ids.begin(), ids.end(), matches);
  if (found == ids.end()) return std::nullopt;
  return static_cast<int>(found - ids.begin());
}

}  // namespace

const table::Table& FilmProfileContext::table() {
  static const table::Table film{groups, params};
  return film;
}

FilmProfileContext::FilmProfileContext(plugin::Group first, plugin::Group second,
                                       const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect),
      list_(choice("profileList")),
      hash_(integer("profileHash")),
      download_(button("filmDownloadButton")) {
  if (effect) update_profile_selector();
}

platform::film::ProfileStorage* FilmProfileContext::storage() const {
  return get_user() ? get_user()->get_film_profile_storage() : nullptr;
}

bool FilmProfileContext::is_chosen(const std::string& id) const {
  return !hash_ || hash_->getValue() == kept_hash(id);
}

void FilmProfileContext::update_profile_selector() {
  platform::film::ProfileStorage* films = storage();
  if (!list_ || !films) return;
  const std::vector<std::string> ids = films->get_ids(any_version);
  list_->resetOptions();
  if (ids.empty()) {
    list_->appendOption(update_entry, update_hint);
    list_->setHint(update_hint);
    list_->setEnabled(false);
    if (download_) download_->setIsSecret(false);
    return;
  }
  for (const std::string& id : ids) {
    // A record that cannot be read now keeps its place under its id, so that every option stays
    // at its profile's position.
    const Expected<velumbra::film::ProfileInfo> record = films->get_by_id(id, any_version);
    list_->appendOption(record ? record->caption : id, id);
  }
  list_->setHint(profile_hint);
  list_->setEnabled(true);
  if (download_) download_->setIsSecret(true);

  const std::optional<int> standard =
      position(ids, [](const std::string& id) { return id == Defaults::default_profile_id; });
  if (standard) list_->setDefault(*standard);
  if (!hash_) return;  // nothing kept to choose by: the host's index stays
  const int32_t kept = hash_->getValue();
  if (const std::optional<int> chosen =
          position(ids, [&](const std::string& id) { return kept_hash(id) == kept; })) {
    list_->setValue(*chosen);
  } else if (kept == 0) {
    // A fresh instance takes the default stock, or the first where the catalogue lacks it, and
    // keeps it at once: a host need not report the plug-in's own edit back to it.
    const int first = standard.value_or(0);
    list_->setValue(first);
    hash_->setValue(kept_hash(ids[static_cast<size_t>(first)]));
  }
  // A kept profile the catalogue no longer lists stays kept: it is chosen again once it is back,
  // and until then the stage keeps the stock it had (update_state).
}

State FilmProfileContext::changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) {
  state = TableContext::changed_param(std::move(state), args, name);
  platform::film::ProfileStorage* films = storage();
  if (name != "profileList" || !list_ || !hash_ || !films) return state;
  // The "Update Profiles" entry of an empty catalogue holds no profile and changes nothing kept.
  const Expected<velumbra::film::ProfileInfo> record =
      films->get_by_index(list_->getValueAtTime(args.time), any_version);
  if (record && hash_->getValue() != kept_hash(record->id)) hash_->setValue(kept_hash(record->id));
  return state;
}

State FilmProfileContext::update_selectors(State state, const OFX::InstanceChangedArgs& args,
                                           const std::string& name) {
  update_profile_selector();
  return TableContext::update_selectors(std::move(state), args, name);
}

State FilmProfileContext::update_state(State state, const OFX::RenderArguments& args) {
  state = TableContext::update_state(std::move(state), args);
  platform::film::ProfileStorage* films = storage();
  if (!list_ || !films) return state;
  // A place no listed profile holds, or one that holds another profile than the chosen one (the
  // catalogue changed since the list was built), keeps the stock the state came with.
  const Expected<velumbra::film::ProfileInfo> record =
      films->get_by_index(list_->getValueAtTime(args.time), any_version);
  if (!record || !is_chosen(record->id)) return state;
  state.film.profile.set_cache_dir(get_user()->get_film_cache_dir());
  state.film.profile.set(*record);
  return state;
}

}  // namespace velumbra::ofx
