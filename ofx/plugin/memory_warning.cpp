/*
 * Rations warnings through one atomic time stamp that callers compete to replace.
 */
#include "ofx/plugin/memory_warning.h"

namespace velumbra::ofx {

bool MemoryWarning::due() {
  const std::time_t now = clock_();
  std::time_t last = last_.load();
  // The never test comes first because subtracting that minimum from the current time would
  // overflow.
  while (last == never || now - last >= interval_seconds) {
    // A failed exchange reloads last, so a loser sees the winner's fresh stamp, finds 0 seconds
    // passed, and returns false.
    if (last_.compare_exchange_weak(last, now)) return true;
  }
  return false;
}

MemoryWarning& MemoryWarning::process() {
  static MemoryWarning rule;
  return rule;
}

void MemoryWarning::set_process_clock(Clock clock) {
  MemoryWarning& rule = process();
  rule.clock_ = std::move(clock);
  rule.last_ = never;
}

}  // namespace velumbra::ofx
