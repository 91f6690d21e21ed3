#pragma once
// The camera selectors of the input context (vendor, camera model, camera profile): each lists
// the records of one catalogue level after a placeholder option. The lists are rebuilt from the
// catalogue and the saved ids whenever they are shown, so what a selector holds is never kept:
// the ids are.

#include <optional>
#include <string>
#include <vector>

#include "ofx/support/support.h"

namespace velumbra::ofx::camera_selector {

// Option 0 while nothing is chosen, and while something is.
inline constexpr const char* select_text = "Select...";
inline constexpr const char* deselect_text = "Deselect";

// What a selector shows of a record: its id and caption, whatever its level.
struct Entry {
  std::string id;
  std::string caption;
};

template <typename Record>
std::vector<Entry> entries_of(const std::vector<Record>& records) {
  std::vector<Entry> entries;
  entries.reserve(records.size());
  for (const Record& record : records) entries.push_back({record.id, record.caption});
  return entries;
}

// Lists the placeholder and the captions and chooses the first entry whose id is `id`. An empty
// id, or one that no entry has (a profile no longer published), chooses the placeholder
// "Select..."; the saved id itself is not touched. Null: nothing.
void show(OFX::ChoiceParam* selector, const std::vector<Entry>& entries, const std::string& id);

// Only the placeholder, enabled or not. Null: nothing.
void reset(OFX::ChoiceParam* selector, bool enabled);

// What option `index` of a selector listing `entries` chooses, `shown` being that option's text
// as the host has it: the empty id for the placeholder; the entry at that position when its
// caption is the one shown, else the first entry of that caption (the catalogue changed since the
// list was shown). None for an index outside the options or a caption no entry has any more: the
// saved id then stays as it is.
std::optional<std::string> chosen_id(int index, int option_count, const std::string& shown,
                                     const std::vector<Entry>& entries);

// The same, read from the selector; none without one.
std::optional<std::string> chosen_id(const OFX::ChoiceParam* selector, double time, const std::vector<Entry>& entries);

}  // namespace velumbra::ofx::camera_selector
