/*
 * Fills a host's choice list from catalogue entries and turns a chosen option back into an id. The
 * placeholder takes option 0, so the entry at position n sits at option n + 1; show and chosen_id
 * both rely on that shift.
 */
#include "ofx/plugin/contexts/camera_selectors.h"

#include <algorithm>

namespace velumbra::ofx::camera_selector {

void show(OFX::ChoiceParam* selector, const std::vector<Entry>& entries, const std::string& id) {
  if (!selector) return;
  selector->resetOptions();
  selector->appendOption(select_text);
  for (const Entry& entry : entries) selector->appendOption(entry.caption);
  selector->setDefault(0);
  // An empty id skips the search, so it cannot pick an entry whose own id is empty.
  const auto found = id.empty() ? entries.end() : std::ranges::find(entries, id, &Entry::id);
  if (found == entries.end()) {
    selector->setValue(0);
    return;
  }
  selector->setValue(static_cast<int>(found - entries.begin()) + 1);
  selector->setOption(0, deselect_text);
}

void reset(OFX::ChoiceParam* selector, bool enabled) {
  if (!selector) return;
  selector->resetOptions();
  selector->appendOption(select_text);
  selector->setDefault(0);
  selector->setValue(0);
  selector->setEnabled(enabled);
}

std::optional<std::string> chosen_id(int index, int option_count, const std::string& shown,
                                     const std::vector<Entry>& entries) {
  if (index < 0 || index >= option_count) return std::nullopt;
  if (index == 0) return std::string();
  const size_t position = static_cast<size_t>(index) - 1;
  // With A, B, C listed, option 3 gives position 2. If the entries are now A, C, that position is
  // past the end, and the search by caption finds C at position 1.
  if (position < entries.size() && entries[position].caption == shown) return entries[position].id;
  const auto first = std::ranges::find(entries, shown, &Entry::caption);
  if (first == entries.end()) return std::nullopt;
  return first->id;
}

std::optional<std::string> chosen_id(const OFX::ChoiceParam* selector, double time, const std::vector<Entry>& entries) {
  if (!selector) return std::nullopt;
  const int index = selector->getValueAtTime(time);
  const int count = selector->getNOptions();
  // Tested before the call below, whose arguments already ask the host for the option's text.
  if (index < 0 || index >= count) return std::nullopt;
  return chosen_id(index, count, selector->getOption(index), entries);
}

}  // namespace velumbra::ofx::camera_selector
