#pragma once
// The texture-memory warning rule of the render road: the host is warned at most once every six
// seconds (one process-wide time stamp), so a host that keeps asking for frames the GPU cannot
// hold is not buried in dialogs.

#include <atomic>
#include <ctime>
#include <functional>
#include <limits>

namespace velumbra::ofx {

class MemoryWarning {
 public:
  static constexpr std::time_t interval_seconds = 6;
  using Clock = std::function<std::time_t()>;

  explicit MemoryWarning(Clock clock = [] { return std::time(nullptr); }) : clock_(std::move(clock)) {}

  // True when a warning is due now, and then takes the time stamp: of two racing callers only
  // one sees true.
  bool due();

  // The process-wide rule the render processor follows.
  static MemoryWarning& process();
  // Replaces the clock of the process-wide rule and clears its time stamp (test builds).
  static void set_process_clock(Clock clock);

 private:
  static constexpr std::time_t never = std::numeric_limits<std::time_t>::min();

  Clock clock_;
  std::atomic<std::time_t> last_{never};  // the first failure always warns
};

}  // namespace velumbra::ofx
